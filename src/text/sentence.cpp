#include "text/sentence.hpp"

#include <utility>

#include "base/contract.hpp"
#include "base/number_text.hpp"
#include "text/name_text.hpp"

namespace rondo {

place_value name_at(std::string_view place, std::string_view name) {
  return {place, displayed_name(name)};
}

place_value number_at(std::string_view place, std::uint64_t value, int base,
                      std::size_t min_digits) {
  return {place, number_text(value, base, min_digits)};
}

place_value decimal_at(std::string_view place, double value, int places) {
  return {place, decimal_text(value, places)};
}

place_value text_at(std::string_view place, std::string_view text) {
  return {place, std::string(text)};
}

std::string fill(const sentence_form& form, std::initializer_list<place_value> values) {
  expects(values.size() == form.names.size(), "every place of a sentence takes one value");
  std::array<const std::string*, most_places> value_of{};
  for (const place_value& value : values) {
    std::size_t place = 0;
    while (place < form.names.size() && form.names[place].view() != value.place) {
      ++place;
    }
    expects(place < form.names.size(), "a value fills a place the sentence has");
    expects(value_of[place] == nullptr, "a place takes one value");
    value_of[place] = &value.text;
  }
  std::string text;
  std::size_t from = 0;
  for (const place_mark& mark : form.marks) {
    text.append(form.text.substr(from, mark.offset - from)).append(*value_of[mark.place]);
    from = mark.offset;
  }
  return text.append(form.text.substr(from));
}

}  // namespace rondo
