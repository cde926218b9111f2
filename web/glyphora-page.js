// The page side of the browser build: the program's settings (canvas, data folder in IndexedDB,
// log lines), the phone's gestures and page events, sharing, and the service worker.
(function () {
  'use strict';
  var params = new URLSearchParams(location.search);
  // ?driver: a page that only runs scenario scripts (Module.runScript), without a game.
  var driver = params.has('driver');
  var canvas = document.getElementById('canvas');
  var loading = document.getElementById('loading');
  var loadingText = document.getElementById('loading-text');
  var loadingBar = document.getElementById('loading-bar');
  // The game's languages in the order of its language setting, each with its string table's
  // code and the tag the browser knows it by.
  var LANGUAGES = [
    ['eng', 'en'], ['kor', 'ko'], ['fra', 'fr'], ['chi_sim', 'zh-Hans'], ['chi_tra', 'zh-Hant'], ['jpn', 'ja'],
    ['deut', 'de'], ['esp', 'es'], ['rus', 'ru'], ['ita', 'it'], ['prt', 'pt'], ['thai', 'th'], ['trk', 'tr'],
    ['Vtm', 'vi'],
  ];
  // The game's choice for a device language tag: its primary subtag; Chinese by script, else by
  // region; English for any other.
  function languageOfTag(tag) {
    var subtags = String(tag || '').toLowerCase().split(/[-_]/);
    if (subtags[0] === 'zh') {
      if (subtags.indexOf('hant') > 0) return 4;
      if (subtags.indexOf('hans') > 0) return 3;
      if (['tw', 'hk', 'mo'].some(function (region) { return subtags.indexOf(region) > 0; })) return 4;
      if (['cn', 'sg', 'my'].some(function (region) { return subtags.indexOf(region) > 0; })) return 3;
      return 0;
    }
    for (var i = 0; i < LANGUAGES.length; i += 1) {
      if (LANGUAGES[i][1] === subtags[0]) return i;
    }
    return 0;
  }
  // The language the game will start in: the one the player chose (kept in the game's store),
  // else the browser's first language.
  function startLanguage() {
    try {
      var kept = JSON.parse(window.localStorage.getItem('glyphora-prefs'));
      var index = kept && kept.int ? kept.int.LocalizationIndex : undefined;
      if (typeof index === 'number' && index >= 0 && index < LANGUAGES.length) return index;
    } catch (error) {
      // no readable store: the browser's language
    }
    var tags = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language];
    return languageOfTag(tags[0]);
  }
  var language = LANGUAGES[startLanguage()];
  var pageTexts = {};
  try {
    pageTexts = JSON.parse(document.getElementById('glyphora-page-texts').textContent);
  } catch (error) {
    console.warn('[warn] web: the page texts are unreadable: ' + error);
  }
  function pageText(key, fallback) {
    var texts = pageTexts[key] || {};
    return texts[language[0]] || texts.eng || fallback;
  }
  // The loading text in the game's language, its percentage as that language writes one.
  var loadingWords = pageText('loading', 'Loading...');
  var percentFormat = null;
  try {
    percentFormat = new Intl.NumberFormat(language[1], { style: 'percent', maximumFractionDigits: 0 });
  } catch (error) {
    // no Intl: a plain percentage
  }
  function loadingLabel(fraction) {
    return loadingWords + ' ' + (percentFormat ? percentFormat.format(fraction) : Math.floor(fraction * 100) + '%');
  }
  document.documentElement.lang = language[1];
  loadingText.textContent = loadingWords;
  var resolveReady;
  var ready = new Promise(function (resolve) { resolveReady = resolve; });

  function logLine(text) {
    if (text.indexOf('[error] ') === 0) console.error(text);
    else if (text.indexOf('[warn] ') === 0) console.warn(text);
    else console.log(text);
  }

  // Copies the data folder to IndexedDB. One copy at a time; requests made meanwhile are served
  // by one more copy after it, so the last committed value always reaches the browser's storage.
  var persisting = false;
  var persistAgain = false;
  function persist() {
    if (persisting) { persistAgain = true; return; }
    persisting = true;
    Module.FS.syncfs(false, function (error) {
      persisting = false;
      if (error) console.warn('[warn] web: the data folder could not be saved: ' + error);
      else Module.glyphoraPersistCount += 1;
      if (persistAgain) { persistAgain = false; persist(); }
    });
  }

  function download(file) {
    var url = URL.createObjectURL(file);
    var link = document.createElement('a');
    link.href = url;
    link.download = file.name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 30000);
  }

  // The Web Share API with the picture where the browser shares files, else a download.
  function share(title, text, name, bytes) {
    var file = new File([bytes], name, { type: 'image/png' });
    Module.glyphoraShared.push({ name: name, size: bytes.length });
    if (navigator.canShare && navigator.share && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], title: title, text: text }).catch(function (error) {
        if (error && error.name !== 'AbortError') download(file);
      });
      return;
    }
    download(file);
  }

  function call(name) {
    var args = Array.prototype.slice.call(arguments, 1);
    if (Module.calledRun && Module['_' + name]) Module['_' + name].apply(null, args);
  }

  // The program's settings: the page's own address (its game-data server) and what the page's
  // configuration sets, a <meta name="glyphora-support-address"> filled in by the build.
  function gameArguments() {
    var args = [location.origin];
    var support = document.querySelector('meta[name="glyphora-support-address"]');
    if (support && support.content) args.push('--support-address', support.content);
    return args;
  }

  window.Module = {
    canvas: canvas,
    arguments: driver ? ['--driver'] : gameArguments(),
    print: logLine,
    printErr: logLine,
    glyphoraPersistCount: 0,
    glyphoraShared: [],
    glyphoraPersist: persist,
    glyphoraShare: share,
    glyphoraReady: ready,
    preRun: [function () {
      // The data folder lives in IndexedDB; read it back before the game starts.
      Module.FS.mkdir('/data');
      Module.FS.mount(Module.IDBFS, {}, '/data');
      Module.addRunDependency('glyphora-data-folder');
      Module.FS.syncfs(true, function (error) {
        if (error) console.warn('[warn] web: the stored data could not be read: ' + error);
        Module.removeRunDependency('glyphora-data-folder');
      });
    }],
    // The asset package's loader reports its download as "Downloading data... (loaded/total)":
    // the loading screen shows how far it is, so a slow connection does not look stuck.
    setStatus: function (text) {
      var progress = /\((\d+)\/(\d+)\)/.exec(text || '');
      if (!progress || Number(progress[2]) <= 0) return;
      var percent = Math.min(100, Math.floor((100 * Number(progress[1])) / Number(progress[2])));
      loadingText.textContent = loadingLabel(percent / 100);
      loadingBar.style.width = percent + '%';
    },
    onRuntimeInitialized: function () {
      loading.hidden = true;
      resolveReady();
    },
    // Runs a scenario script on a game of its own; its JSON lines.
    runScript: function (text, args) {
      var pointer = Module.ccall('glyphora_run_script', 'number', ['string', 'string'], [text, args || '']);
      var out = Module.UTF8ToString(pointer);
      Module._free(pointer);
      return out.split('\n').filter(function (line) { return line.length > 0; });
    },
    // One scenario command on the running game ("dump PATH", "tap PATH", "prefs KEY"): its JSON lines.
    command: function (line) {
      var pointer = Module.ccall('glyphora_command', 'number', ['string'], [line]);
      var out = Module.UTF8ToString(pointer);
      Module._free(pointer);
      return out.split('\n').filter(function (text) { return text.length > 0; });
    },
  };

  // Hidden is the phone's pause (the game saves); a closed tab or a navigation too.
  document.addEventListener('visibilitychange', function () {
    call('glyphora_set_paused', document.visibilityState === 'hidden' ? 1 : 0);
  });
  window.addEventListener('pagehide', function () { call('glyphora_set_paused', 1); });
  window.addEventListener('pageshow', function (event) { if (event.persisted) call('glyphora_set_paused', 0); });

  // The phone's back gesture: the page keeps one history entry of its own to step back from.
  if (!driver) {
    history.replaceState({ glyphora: 'base' }, '');
    history.pushState({ glyphora: 'game' }, '');
    window.addEventListener('popstate', function () {
      history.pushState({ glyphora: 'game' }, '');
      call('glyphora_back');
    });
  }

  // Browsers start sound only after a touch: resume the game's audio on the first ones.
  function resumeAudio() {
    var al = window.AL;
    if (al && al.currentCtx && al.currentCtx.audioCtx && al.currentCtx.audioCtx.state === 'suspended') {
      al.currentCtx.audioCtx.resume();
    }
  }
  ['pointerup', 'touchend', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeAudio, { passive: true });
  });
  // No zoom or scroll gestures reach the page.
  document.addEventListener('touchmove', function (event) { event.preventDefault(); }, { passive: false });
  document.addEventListener('gesturestart', function (event) { event.preventDefault(); });
  document.addEventListener('dblclick', function (event) { event.preventDefault(); });

  // The game's scripts: the asset package's loader, then the program (in this order). On a first
  // visit they start once the service worker controls the page, so the build's large files reach
  // the worker's offline copy from the page's own download instead of being fetched twice.
  var started = false;
  function startGame() {
    if (started) return;
    started = true;
    ['glyphora-data.js', 'glyphora.js'].forEach(function (src) {
      var script = document.createElement('script');
      script.src = src;
      script.async = false;
      document.body.appendChild(script);
    });
  }
  // Once the game runs, the worker fetches whatever its copy still lacks (a page that started
  // without it, after the wait below).
  ready.then(function () {
    if (!('serviceWorker' in navigator) || driver) return;
    navigator.serviceWorker.ready.then(function (registration) {
      if (registration.active) registration.active.postMessage('glyphora-keep-all');
    });
  });
  if ('serviceWorker' in navigator && !driver) {
    if (navigator.serviceWorker.controller) {
      startGame();
    } else {
      navigator.serviceWorker.addEventListener('controllerchange', startGame);
      // A worker that does not take over soon does not hold the game back.
      setTimeout(startGame, 4000);
    }
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('[warn] web: no offline copy: ' + error);
      startGame();
    });
  } else {
    startGame();
  }
})();
