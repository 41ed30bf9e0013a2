// The page's own player: each sample's body, embedded as base64 in the JSON block beside it,
// becomes a Web Audio buffer at the file's rate, looped on the loop's frames as the sampler
// plays it. Nothing is fetched; the page works from a file.
"use strict";

// How long "Play the wrap" plays on each side of the loop's end, and the pause between its
// repetitions, so that the restart is not heard as a second wrap.
const WRAP_SECONDS = 1;
const WRAP_PAUSE_SECONDS = 0.4;

const articles = Array.from(document.querySelectorAll("article.sample"));
const samples = articles.map((article) =>
  JSON.parse(article.querySelector("script.sample-data").textContent));
const buffers = new Map();
let context = null;
let playing = null;  // { source, index, repeat }
let chosen = -1;

// The body's levels at the file's own scale: 8-bit samples are signed bytes, 16-bit ones
// signed little-endian pairs.
function levelsOf(sample) {
  const text = atob(sample.body);
  if (sample.bits === 8) {
    const levels = new Int8Array(text.length);
    for (let i = 0; i < text.length; ++i) {
      levels[i] = text.charCodeAt(i);
    }
    return levels;
  }
  const levels = new Int16Array(text.length >> 1);
  for (let i = 0; i < levels.length; ++i) {
    levels[i] = text.charCodeAt(2 * i) | (text.charCodeAt(2 * i + 1) << 8);
  }
  return levels;
}

function scaleOf(sample) {
  return sample.bits === 8 ? 128 : 32768;
}

// Every level over the full scale is exact in single precision.
function bufferOf(audio, sample) {
  const levels = levelsOf(sample);
  const scale = scaleOf(sample);
  const buffer = audio.createBuffer(1, levels.length, sample.rate);
  const channel = buffer.getChannelData(0);
  for (let i = 0; i < levels.length; ++i) {
    channel[i] = levels[i] / scale;
  }
  return buffer;
}

function playable(sample) {
  return sample.body !== null && sample.frames > 0;
}

function looped(sample) {
  return sample.loop !== null;
}

// A source that loops from the loop's first frame to the end of the body, as the sampler does.
function sourceOf(audio, buffer, sample) {
  const source = audio.createBufferSource();
  source.buffer = buffer;
  if (looped(sample)) {
    source.loop = true;
    source.loopStart = sample.loop / sample.rate;
    source.loopEnd = buffer.duration;
  }
  return source;
}

function audioContext() {
  if (context === null) {
    const Audio = window.AudioContext || window.webkitAudioContext;
    if (!Audio) {
      document.getElementById("no-audio").hidden = false;
      return null;
    }
    context = new Audio();
  }
  if (context.state === "suspended") {
    context.resume();
  }
  return context;
}

function stop() {
  if (playing !== null) {
    const ended = playing;
    playing = null;
    ended.source.onended = null;
    try {
      ended.source.stop();
    } catch (error) {
      // Already ended.
    }
    articles[ended.index].classList.remove("playing");
  }
}

function bufferFor(audio, index) {
  if (!buffers.has(index)) {
    buffers.set(index, bufferOf(audio, samples[index]));
  }
  return buffers.get(index);
}

// "held": from the start, the loop held until stopped; "wrap": the second before the loop's
// end, then on through its start for a second, over and over.
function play(index, how) {
  const sample = samples[index];
  stop();
  if (!playable(sample) || (how === "wrap" && !looped(sample))) {
    return;
  }
  const audio = audioContext();
  if (audio === null) {
    return;
  }
  const buffer = bufferFor(audio, index);
  const start = (when) => {
    const source = sourceOf(audio, buffer, sample);
    source.connect(audio.destination);
    playing = { source, index };
    articles[index].classList.add("playing");
    if (how === "wrap") {
      const loopStart = sample.loop / sample.rate;
      const from = Math.max(0, buffer.duration - WRAP_SECONDS);
      const after = Math.min(WRAP_SECONDS, buffer.duration - loopStart);
      source.start(when, from, buffer.duration - from + after);
      source.onended = () => {
        if (playing !== null && playing.source === source) {
          start(audio.currentTime + WRAP_PAUSE_SECONDS);
        }
      };
    } else {
      source.start(when);
      source.onended = () => {
        if (playing !== null && playing.source === source) {
          playing = null;
          articles[index].classList.remove("playing");
        }
      };
    }
  };
  start(audio.currentTime);
}

function choose(index) {
  if (articles.length === 0) {
    return;
  }
  const next = Math.max(0, Math.min(articles.length - 1, index));
  if (chosen >= 0) {
    articles[chosen].classList.remove("chosen");
  }
  chosen = next;
  articles[chosen].classList.add("chosen");
  articles[chosen].focus({ preventScroll: true });
  articles[chosen].scrollIntoView({ block: "nearest" });
}

articles.forEach((article, index) => {
  const sample = samples[index];
  for (const button of article.querySelectorAll("button[data-play]")) {
    const how = button.dataset.play;
    if (!playable(sample) || (how === "wrap" && !looped(sample))) {
      button.disabled = true;
    }
    button.addEventListener("click", () => {
      choose(index);
      if (how === "stop") {
        stop();
      } else {
        play(index, how);
      }
    });
  }
  article.addEventListener("click", () => choose(index));
});

document.addEventListener("keydown", (event) => {
  if (event.altKey || event.ctrlKey || event.metaKey) {
    return;
  }
  const onButton = event.target instanceof HTMLButtonElement;
  const key = event.key;
  if (key === "ArrowDown" || key === "j") {
    choose(chosen + 1);
  } else if (key === "ArrowUp" || key === "k") {
    choose(chosen - 1);
  } else if (key === "Home") {
    choose(0);
  } else if (key === "End") {
    choose(articles.length - 1);
  } else if ((key === "Enter" || key === " ") && !onButton) {
    if (chosen < 0) {
      choose(0);
    }
    play(chosen, "held");
  } else if (key === "w" || key === "W") {
    if (chosen < 0) {
      choose(0);
    }
    play(chosen, "wrap");
  } else if (key === "Escape" || key === "s" || key === "S") {
    stop();
  } else {
    return;
  }
  event.preventDefault();
});

// The self-test (the page opened with #selftest): every body decoded, and each one rendered
// offline, its loop three times round, with what came out written into the page for a test to
// read. A checksum is FNV-1a over each level's two bytes, low byte first.
function checksum(values, scale) {
  let hash = 0x811c9dc5;
  let inexact = 0;
  for (let i = 0; i < values.length; ++i) {
    const scaled = values[i] * scale;
    const level = Math.round(scaled);
    if (level !== scaled) {
      ++inexact;
    }
    const bytes = level & 0xffff;
    hash = Math.imul(hash ^ (bytes & 0xff), 0x01000193);
    hash = Math.imul(hash ^ (bytes >>> 8), 0x01000193);
  }
  return { hash: hash >>> 0, inexact };
}

const AROUND_WRAP = 4;

async function selfTestOf(index) {
  const sample = samples[index];
  const result = {
    index,
    name: sample.name,
    heading: articles[index].querySelector("h2").textContent,
    bits: sample.bits,
    rate: sample.rate,
    frames: sample.frames,
    loop: sample.loop,
    embedded: sample.body !== null,
  };
  if (!playable(sample)) {
    return result;
  }
  const scale = scaleOf(sample);
  const levels = levelsOf(sample);
  const decoded = checksum(Array.from(levels, (level) => level / scale), scale);
  result.decoded_frames = levels.length;
  result.decoded_checksum = decoded.hash;
  result.decoded_inexact = decoded.inexact;
  const length = looped(sample) ? sample.loop + 3 * (levels.length - sample.loop)
                                 : levels.length;
  const offline = new OfflineAudioContext(1, length, sample.rate);
  const buffer = bufferOf(offline, sample);
  result.buffer_frames = buffer.length;
  result.buffer_rate = buffer.sampleRate;
  const source = sourceOf(offline, buffer, sample);
  source.connect(offline.destination);
  source.start(0);
  const rendered = (await offline.startRendering()).getChannelData(0);
  const played = checksum(rendered, scale);
  result.rendered_frames = rendered.length;
  result.rendered_checksum = played.hash;
  result.rendered_inexact = played.inexact;
  if (looped(sample)) {
    // The two wraps inside the three rounds, the frames on both sides of each as levels.
    result.wraps = [];
    for (let round = 1; round <= 2; ++round) {
      const at = sample.loop + round * (levels.length - sample.loop);
      const from = Math.max(0, at - AROUND_WRAP);
      const to = Math.min(rendered.length, at + AROUND_WRAP);
      result.wraps.push({
        at,
        levels: Array.from(rendered.subarray(from, to), (value) => value * scale),
      });
    }
  }
  return result;
}

// All at once: the browser's virtual time runs on while a rendering waits on the audio thread,
// so renderings one after another would outlast its budget.
async function selfTest() {
  const out = document.getElementById("selftest");
  const results = await Promise.all(samples.map((sample, index) =>
    selfTestOf(index).catch((error) => ({ index, error: String(error) }))));
  out.textContent = JSON.stringify(results);
  out.dataset.keys = keyboardTest();
  out.hidden = false;
  out.dataset.state = "done";
}

// The keys as a user presses them: down three times and up once choose the second file, Enter
// plays it, Escape stops it. What each key left: the chosen file's index, "+" while it plays.
function keyboardTest() {
  const press = (key) => {
    document.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true }));
    const at = articles.findIndex((article) => article.classList.contains("chosen"));
    return at + (at >= 0 && articles[at].classList.contains("playing") ? "+" : "");
  };
  return ["ArrowDown", "ArrowDown", "ArrowDown", "ArrowUp", "Enter", "Escape"].map(press).join(" ");
}

if (location.hash === "#selftest") {
  selfTest();
}
