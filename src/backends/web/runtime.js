// The page side of the web backend, bundled into the game's script: the canvas with its
// letterboxing, pictures loaded by the browser when first drawn, text, sound through WebAudio,
// the queue of input events the game takes once a frame, and the saves' file system.
// The C++ side calls these through Module.fw.

Module['fw'] = (function () {
  'use strict';

  const EVENT_MOVE = 0, EVENT_DOWN = 1, EVENT_UP = 2, EVENT_KEY_DOWN = 3, EVENT_KEY_UP = 4;
  // Kept in the order of engine::Key's values the C++ side maps them to (BrowserLoop.cpp).
  const KEYS = {
    ArrowLeft: 0, ArrowRight: 1, ArrowUp: 2, ArrowDown: 3, Escape: 4, Enter: 5,
    ' ': 6, Tab: 7, Shift: 8, h: 9, H: 9,
  };
  // Keys the page itself would act on (scrolling, moving the focus out of the game).
  const PAGE_KEYS = new Set(['ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Tab', ' ']);

  const fw = {
    canvas: null,
    ctx: null,
    width: 1280,
    height: 720,
    pixels: 1,          // backing pixels per canvas unit
    gameFolder: 'games/fernwick/',
    changed: true,      // something outside the draw list changed what a frame shows
    events: [],
    pictures: new Map(),
    tints: new Map(),
    audio: null,
    sounds: new Map(),
    voices: new Map(),
    cursor: '',
    speed: 1,           // display time runs this many times faster for the game (tests)
    framesDrawn: 0,
    incomplete: false,   // the frame being drawn lacks a picture or the font, still on its way
    firstComplete: 0,    // page time of the first frame drawn with all its pictures
    fontReady: false,
  };

  fw.attach = function (canvas) {
    fw.canvas = canvas;
    fw.ctx = canvas.getContext('2d');
    canvas.style.touchAction = 'none';
    canvas.tabIndex = 0;
    const pointer = (type) => (e) => fw.pointer(e, type);
    canvas.addEventListener('pointerdown', pointer(EVENT_DOWN));
    canvas.addEventListener('pointerup', pointer(EVENT_UP));
    canvas.addEventListener('pointercancel', pointer(EVENT_UP));
    canvas.addEventListener('pointermove', pointer(EVENT_MOVE));
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());
    window.addEventListener('keydown', (e) => fw.key(e, EVENT_KEY_DOWN));
    window.addEventListener('keyup', (e) => fw.key(e, EVENT_KEY_UP));
    window.addEventListener('resize', fw.fit);
    // The game's font arrives with the first frames: they show a fallback until it is there.
    const ready = () => { fw.fontReady = true; fw.changed = true; };
    if (document.fonts) document.fonts.load('16px "Fernwick Sans"').then(ready, ready);
    else ready();
    fw.fit();
  };

  // The reference resolution scaled to fit the page, centred, with bars where the shapes
  // differ; the backing store follows the shown size so the art stays sharp.
  fw.fit = function () {
    if (!fw.canvas) return;
    const scale = Math.min(window.innerWidth / fw.width, window.innerHeight / fw.height) || 1;
    const shown = { w: Math.round(fw.width * scale), h: Math.round(fw.height * scale) };
    fw.canvas.style.width = shown.w + 'px';
    fw.canvas.style.height = shown.h + 'px';
    fw.pixels = Math.max(0.25, scale * (window.devicePixelRatio || 1));
    fw.canvas.width = Math.round(fw.width * fw.pixels);
    fw.canvas.height = Math.round(fw.height * fw.pixels);
    fw.changed = true;
  };

  fw.setResolution = function (width, height) {
    if (width === fw.width && height === fw.height) return;
    fw.width = width;
    fw.height = height;
    fw.fit();
  };

  fw.takeChanged = function () {
    const was = fw.changed;
    fw.changed = false;
    return was;
  };

  // --- input ----------------------------------------------------------------------------

  // One path for mouse, pen and touch: only the primary pointer, only the main button. The
  // mouse events a browser makes up after a touch are never listened to.
  fw.pointer = function (e, type) {
    if (!e.isPrimary) return;
    if (type !== EVENT_MOVE && e.button !== 0) return;
    const box = fw.canvas.getBoundingClientRect();
    const x = (e.clientX - box.left) * fw.width / box.width;
    const y = (e.clientY - box.top) * fw.height / box.height;
    if (type === EVENT_DOWN) {
      fw.unlockAudio();
      fw.canvas.focus();
      if (fw.canvas.setPointerCapture) fw.canvas.setPointerCapture(e.pointerId);
    }
    fw.events.push([type, x, y]);
    e.preventDefault();
  };

  fw.key = function (e, type) {
    const key = KEYS[e.key];
    if (key === undefined) return;
    if (PAGE_KEYS.has(e.key)) e.preventDefault();
    if (e.repeat) return;
    if (type === EVENT_KEY_DOWN) fw.unlockAudio();
    fw.events.push([type, key, 0]);
  };

  // Writes the next event's two values to `out` (two floats) and returns its type; -1 when
  // none is left.
  fw.nextEvent = function (out) {
    const e = fw.events.shift();
    if (!e) return -1;
    HEAPF32[out >> 2] = e[1];
    HEAPF32[(out >> 2) + 1] = e[2];
    return e[0];
  };

  // --- pictures -------------------------------------------------------------------------

  fw.picture = function (name) {
    let p = fw.pictures.get(name);
    if (p) return p;
    p = { image: new Image(), ready: false, failed: false };
    p.image.onload = () => { p.ready = true; fw.changed = true; };
    p.image.onerror = () => {
      p.failed = true;
      fw.changed = true;
      console.warn('picture ' + fw.gameFolder + name + ' is missing or unreadable; drawn as a magenta box');
    };
    p.image.src = encodeURI(fw.gameFolder + name);
    fw.pictures.set(name, p);
    return p;
  };

  // A picture fetched at run time, handed over as its encoded bytes.
  fw.addFetched = function (name, bytes, length) {
    if (fw.pictures.has(name)) return;
    const data = HEAPU8.slice(bytes, bytes + length);
    const png = data[0] === 0x89 && data[1] === 0x50;
    const url = URL.createObjectURL(new Blob([data], { type: png ? 'image/png' : 'image/svg+xml' }));
    const p = { image: new Image(), ready: false, failed: false };
    p.image.onload = () => { p.ready = true; fw.changed = true; };
    p.image.onerror = () => { p.failed = true; fw.changed = true; };
    p.image.src = url;
    fw.pictures.set(name, p);
  };

  fw.hasPicture = function (name) {
    return fw.pictures.has(name);
  };

  // The picture multiplied by a colour, as the desktop's textures are: made once per colour.
  function tinted(name, p, r, g, b) {
    const key = name + '|' + r + '|' + g + '|' + b;
    let t = fw.tints.get(key);
    if (t) return t;
    const w = Math.max(1, (p.image.naturalWidth || p.image.width) * 2);
    const h = Math.max(1, (p.image.naturalHeight || p.image.height) * 2);
    t = document.createElement('canvas');
    t.width = w;
    t.height = h;
    const c = t.getContext('2d');
    c.drawImage(p.image, 0, 0, w, h);
    c.globalCompositeOperation = 'multiply';
    c.fillStyle = rgb(r, g, b);
    c.fillRect(0, 0, w, h);
    c.globalCompositeOperation = 'destination-in';
    c.drawImage(p.image, 0, 0, w, h);
    fw.tints.set(key, t);
    return t;
  }

  function channel(v) {
    return Math.round(Math.min(1, Math.max(0, v)) * 255);
  }

  function rgb(r, g, b) {
    return 'rgb(' + channel(r) + ',' + channel(g) + ',' + channel(b) + ')';
  }

  // What a part draws with: a plain colour (null), the magenta placeholder ('placeholder'),
  // an image, or undefined while the picture is still on its way.
  function source(name, r, g, b) {
    if (!name) return null;
    const p = fw.picture(name);
    if (p.failed) return 'placeholder';
    if (!p.ready) {
      fw.incomplete = true;
      return undefined;
    }
    if (r >= 1 && g >= 1 && b >= 1) return p.image;
    return tinted(name, p, r, g, b);
  }

  // --- drawing --------------------------------------------------------------------------

  fw.beginFrame = function () {
    fw.incomplete = false;
    const c = fw.ctx;
    c.setTransform(1, 0, 0, 1, 0, 0);
    c.globalAlpha = 1;
    c.fillStyle = '#000';
    c.fillRect(0, 0, fw.canvas.width, fw.canvas.height);
  };

  // Counts the frame; the first one drawn whole is announced to the page (and its tests).
  fw.endFrame = function () {
    ++fw.framesDrawn;
    if (fw.incomplete || fw.firstComplete) return;
    fw.firstComplete = performance.now();
    console.log('fernwick: first whole frame drawn after ' + Math.round(fw.firstComplete) + ' ms');
    window.dispatchEvent(new CustomEvent('fernwick-frame'));
  };

  // A part's frame: `m` points at six floats mapping its local units (y up) to canvas units,
  // then at the mask's clip rectangle in canvas units (x, y, w, h; w < 0: no clip).
  function enter(m) {
    const f = HEAPF32, i = m >> 2, k = fw.pixels, c = fw.ctx;
    c.save();
    if (f[i + 8] >= 0) {
      c.beginPath();
      c.rect(f[i + 6] * k, f[i + 7] * k, f[i + 8] * k, f[i + 9] * k);
      c.clip();
    }
    // Local y points up while the image's rows go down: the flip is part of the frame.
    c.setTransform(f[i] * k, f[i + 1] * k, -f[i + 2] * k, -f[i + 3] * k, f[i + 4] * k, f[i + 5] * k);
  }

  // Draws a picture (or a plain colour without one) over the local rectangle of size w x h
  // centred on the part, in colour r, g, b with alpha a, clipped to the polygon of `count`
  // corners at `corners` (four floats each: x and y in local units, then the texture
  // coordinate, not needed here) when there is one.
  fw.drawPicture = function (name, m, w, h, r, g, b, a, corners, count) {
    const image = source(name, r, g, b);
    if (image === undefined) return;
    const c = fw.ctx;
    enter(m);
    c.globalAlpha = Math.min(1, Math.max(0, a));
    if (count >= 3) {
      c.beginPath();
      const f = HEAPF32, i = corners >> 2;
      c.moveTo(f[i], -f[i + 1]);
      for (let n = 1; n < count; ++n) c.lineTo(f[i + 4 * n], -f[i + 4 * n + 1]);
      c.closePath();
      c.clip();
    }
    if (image === null || image === 'placeholder') {
      c.fillStyle = image === null ? rgb(r, g, b) : '#f0f';
      c.fillRect(-w / 2, -h / 2, w, h);
    } else {
      c.drawImage(image, -w / 2, -h / 2, w, h);
    }
    c.restore();
  };

  // Text in colour, centred on the part and wrapped at `wrap` pixels, drawn at `size` pixels;
  // `scale` is how many canvas units one local unit covers.
  fw.drawText = function (text, m, size, wrap, scale, r, g, b, a) {
    if (!fw.fontReady) fw.incomplete = true;
    const c = fw.ctx;
    enter(m);
    c.scale(1 / scale, 1 / scale);
    c.font = size + 'px "Fernwick Sans", "DejaVu Sans", sans-serif';
    c.textAlign = 'center';
    c.textBaseline = 'alphabetic';
    c.globalAlpha = Math.min(1, Math.max(0, a));
    c.fillStyle = rgb(r, g, b);
    // Lines stack at the font's own height, each baseline its ascent below the line's top, and
    // the block is centred on the part: as the desktop renders its labels.
    const lines = wrapText(c, text, wrap);
    const metrics = c.measureText(text);
    const ascent = metrics.fontBoundingBoxAscent || size * 0.93;
    const lineHeight = ascent + (metrics.fontBoundingBoxDescent || size * 0.24);
    const top = -lineHeight * lines.length / 2;
    lines.forEach((line, n) => c.fillText(line, 0, top + n * lineHeight + ascent));
    c.restore();
  };

  // Words to lines no wider than `wrap`, breaking at the text's own line breaks too; a word
  // wider than the line keeps a line of its own.
  function wrapText(c, text, wrap) {
    const lines = [];
    for (const paragraph of text.split('\n')) {
      let line = '';
      for (const word of paragraph.split(' ')) {
        const tried = line ? line + ' ' + word : word;
        if (line && c.measureText(tried).width > wrap) {
          lines.push(line);
          line = word;
        } else {
          line = tried;
        }
      }
      lines.push(line);
    }
    return lines;
  }

  // Triangles in canvas units with texture coordinates: `vertices` holds x, y, u, v per
  // vertex, `indices` three per triangle. Without a picture they fill as one shape, so no
  // seams show between them; with one each triangle maps its piece of the picture.
  fw.drawTriangles = function (name, vertices, indices, count, r, g, b, a) {
    const image = source(name, r, g, b);
    if (image === undefined) return;
    const f = HEAPF32, v = vertices >> 2, idx = HEAP32, n0 = indices >> 2, k = fw.pixels;
    const c = fw.ctx;
    c.save();
    c.setTransform(k, 0, 0, k, 0, 0);
    c.globalAlpha = Math.min(1, Math.max(0, a));
    const at = (n) => v + 4 * idx[n0 + n];
    if (image === null || image === 'placeholder') {
      c.fillStyle = image === null ? rgb(r, g, b) : '#f0f';
      c.beginPath();
      for (let t = 0; t + 2 < count; t += 3) {
        c.moveTo(f[at(t)], f[at(t) + 1]);
        c.lineTo(f[at(t + 1)], f[at(t + 1) + 1]);
        c.lineTo(f[at(t + 2)], f[at(t + 2) + 1]);
        c.closePath();
      }
      c.fill();
    } else {
      const w = image.naturalWidth || image.width, h = image.naturalHeight || image.height;
      for (let t = 0; t + 2 < count; t += 3)
        mapTriangle(c, image, w, h, f, at(t), at(t + 1), at(t + 2));
    }
    c.restore();
  };

  // The affine map taking the triangle's texture corners to its canvas corners.
  function mapTriangle(c, image, w, h, f, p0, p1, p2) {
    const x0 = f[p0], y0 = f[p0 + 1], u0 = f[p0 + 2] * w, v0 = f[p0 + 3] * h;
    const x1 = f[p1], y1 = f[p1 + 1], u1 = f[p1 + 2] * w, v1 = f[p1 + 3] * h;
    const x2 = f[p2], y2 = f[p2 + 1], u2 = f[p2 + 2] * w, v2 = f[p2 + 3] * h;
    const det = (u1 - u0) * (v2 - v0) - (u2 - u0) * (v1 - v0);
    if (Math.abs(det) < 1e-9) return;
    const a = ((x1 - x0) * (v2 - v0) - (x2 - x0) * (v1 - v0)) / det;
    const b = ((y1 - y0) * (v2 - v0) - (y2 - y0) * (v1 - v0)) / det;
    const cc = ((x2 - x0) * (u1 - u0) - (x1 - x0) * (u2 - u0)) / det;
    const d = ((y2 - y0) * (u1 - u0) - (y1 - y0) * (u2 - u0)) / det;
    c.save();
    c.beginPath();
    c.moveTo(x0, y0);
    c.lineTo(x1, y1);
    c.lineTo(x2, y2);
    c.closePath();
    c.clip();
    c.transform(a, b, cc, d, x0 - a * u0 - cc * v0, y0 - b * u0 - d * v0);
    c.drawImage(image, 0, 0, w, h);
    c.restore();
  }

  // Copies the canvas as it shows now into the picture `name`, and writes its size (two ints)
  // to `size`. Whatever shows the picture changes with it.
  fw.copyCanvas = function (name, size) {
    const copy = document.createElement('canvas');
    copy.width = fw.canvas.width;
    copy.height = fw.canvas.height;
    copy.getContext('2d').drawImage(fw.canvas, 0, 0);
    fw.pictures.set(name, { image: copy, ready: true, failed: false });
    for (const key of fw.tints.keys()) if (key.startsWith(name + '|')) fw.tints.delete(key);
    fw.changed = true;
    HEAP32[size >> 2] = copy.width;
    HEAP32[(size >> 2) + 1] = copy.height;
  };

  // Writes the picture (a copied canvas) as a PNG file; false when it cannot.
  fw.writePng = function (name, path) {
    const p = fw.pictures.get(name);
    if (!p || !p.image.toDataURL) return false;
    try {
      const base64 = p.image.toDataURL('image/png').split(',')[1];
      const text = atob(base64);
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
      fw.writeFile(path, bytes);
      return true;
    } catch (e) {
      console.warn('the capture could not be written: ' + e);
      return false;
    }
  };

  fw.setCursor = function (name, x, y) {
    const css = name ? 'url("' + encodeURI(fw.gameFolder + name) + '") ' + x + ' ' + y + ', auto' : '';
    if (css === fw.cursor || !fw.canvas) return;
    fw.cursor = css;
    fw.canvas.style.cursor = css;
  };

  // --- sound ----------------------------------------------------------------------------

  // Browsers start sound only after a gesture: the context is made at the first one, and the
  // looping sounds asked for before then start with it.
  fw.unlockAudio = function () {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    if (!fw.audio) {
      fw.audio = new Context();
      if (fw.audioPaused) fw.audio.suspend();
      fw.voices.forEach((voice) => { if (voice.loop) startVoice(voice); });
    }
    if (fw.audio.state === 'suspended' && !fw.audioPaused) fw.audio.resume();
  };

  function sound(clip) {
    let s = fw.sounds.get(clip);
    if (s) return s;
    s = { buffer: null, waiting: [] };
    fw.sounds.set(clip, s);
    fetch(encodeURI(fw.gameFolder + clip))
      .then((r) => { if (!r.ok) throw new Error('status ' + r.status); return r.arrayBuffer(); })
      .then((data) => fw.audio.decodeAudioData(data))
      .then((buffer) => {
        s.buffer = buffer;
        s.waiting.forEach(startVoice);
        s.waiting = [];
      })
      .catch((e) => console.warn('sound ' + fw.gameFolder + clip + ' is missing or unreadable (' + e.message + '); it stays silent'));
    return s;
  }

  function startVoice(voice) {
    if (!fw.audio || !fw.voices.has(voice.id)) return;
    const s = sound(voice.clip);
    if (!s.buffer) {
      if (!s.waiting.includes(voice)) s.waiting.push(voice);
      return;
    }
    const node = fw.audio.createBufferSource();
    node.buffer = s.buffer;
    node.loop = voice.loop;
    const gain = fw.audio.createGain();
    gain.gain.value = voice.volume;
    node.connect(gain).connect(fw.audio.destination);
    node.onended = () => { if (fw.voices.get(voice.id) === voice && !voice.loop) fw.voices.delete(voice.id); };
    node.start();
    voice.node = node;
  }

  fw.playSound = function (id, clip, loop, volume) {
    fw.stopSound(id);
    const voice = { id, clip, loop: !!loop, volume: Math.min(1, Math.max(0, volume)), node: null };
    fw.voices.set(id, voice);
    if (fw.audio) startVoice(voice);
  };

  fw.stopSound = function (id) {
    const voice = fw.voices.get(id);
    if (!voice) return;
    fw.voices.delete(id);
    if (voice.node) voice.node.stop();
  };

  fw.pauseSounds = function (paused) {
    fw.audioPaused = paused;
    if (!fw.audio) return;
    if (paused) fw.audio.suspend();
    else fw.audio.resume();
  };

  // --- saves ----------------------------------------------------------------------------

  // The saves' folder kept in the browser's IndexedDB; `ready` runs once what was saved
  // before is in place (or at once, with a warning, when it cannot be read).
  fw.mountSaves = function (folder, ready) {
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    FS.syncfs(true, (error) => {
      if (error) console.warn('the saved games could not be read from the browser: ' + error);
      fw.savesMounted = true;
      ready();
    });
  };

  // Writes the saves' folder through to IndexedDB; a write asked for while one runs follows it.
  let persisting = false, persistAgain = false;
  fw.persist = function () {
    if (persisting) {
      persistAgain = true;
      return;
    }
    persisting = true;
    FS.syncfs(false, (error) => {
      persisting = false;
      if (error) console.warn('the game could not be saved in the browser: ' + error);
      if (persistAgain) {
        persistAgain = false;
        fw.persist();
      }
    });
  };

  fw.writeFile = function (path, data) {
    FS.mkdirTree(path.substring(0, path.lastIndexOf('/')) || '/');
    FS.writeFile(path, data);
  };

  return fw;
})();
