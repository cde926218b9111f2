// The page services the C++ side of the browser build calls (linked with --js-library).
mergeInto(LibraryManager.library, {
  // A copy of `text` the C++ side owns (and frees).
  $glyphoraNewString: function (text) {
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
  },
  glyphora_page_css_width: function () {
    return Math.max(1, Math.round(Module.canvas.getBoundingClientRect().width || window.innerWidth));
  },
  glyphora_page_css_height: function () {
    return Math.max(1, Math.round(Module.canvas.getBoundingClientRect().height || window.innerHeight));
  },
  glyphora_page_pixel_ratio: function () {
    return window.devicePixelRatio || 1;
  },
  // 0 top, 1 right, 2 bottom, 3 left: the CSS safe-area insets the page measures into variables.
  glyphora_page_inset: function (side) {
    var names = ['--sat', '--sar', '--sab', '--sal'];
    var value = getComputedStyle(document.documentElement).getPropertyValue(names[side]);
    return parseFloat(value) || 0;
  },
  glyphora_page_user_agent__deps: ['$glyphoraNewString'],
  glyphora_page_user_agent: function () {
    return glyphoraNewString(navigator.userAgent || '');
  },
  glyphora_page_language__deps: ['$glyphoraNewString'],
  glyphora_page_language: function () {
    return glyphoraNewString((navigator.languages && navigator.languages[0]) || navigator.language || '');
  },
  // The page's local storage: the browser has written an entry when setItem returns.
  glyphora_page_storage_read__deps: ['$glyphoraNewString'],
  glyphora_page_storage_read: function (key) {
    var text = null;
    try {
      text = window.localStorage.getItem(UTF8ToString(key));
    } catch (error) {
      console.warn('[warn] web: local storage cannot be read: ' + error);
    }
    if (text === null) return 0;
    return glyphoraNewString(text);
  },
  glyphora_page_storage_write: function (key, text) {
    try {
      window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
      return 1;
    } catch (error) {
      console.warn('[warn] web: local storage cannot be written: ' + error);
      return 0;
    }
  },
  glyphora_page_persist: function () {
    if (Module.glyphoraPersist) Module.glyphoraPersist();
  },
  glyphora_page_share_png: function (title, text, fileName, bytes, size) {
    var data = HEAPU8.slice(bytes, bytes + size);
    var name = UTF8ToString(fileName) || 'glyphora.png';
    if (Module.glyphoraShare) Module.glyphoraShare(UTF8ToString(title), UTF8ToString(text), name, data);
  },
  glyphora_page_open_url: function (url) {
    var opened = window.open(UTF8ToString(url), '_blank', 'noopener');
    // With noopener the browser returns null even when the tab opened.
    return opened === undefined ? 0 : 1;
  },
  // The browser's clipboard; pages outside a secure context (an address on the local network)
  // have no clipboard access and copy through a selected text field.
  glyphora_page_clipboard_write: function (text) {
    var value = UTF8ToString(text);
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(value).catch(function (error) {
        console.warn('[warn] web: the clipboard cannot be written: ' + error);
      });
      return 1;
    }
    var field = document.createElement('textarea');
    field.value = value;
    field.setAttribute('readonly', '');
    field.style.position = 'fixed';
    field.style.opacity = '0';
    document.body.appendChild(field);
    field.select();
    var copied = false;
    try {
      copied = document.execCommand('copy');
    } catch (error) {
      console.warn('[warn] web: the clipboard cannot be written: ' + error);
    }
    field.remove();
    return copied ? 1 : 0;
  },
  // Answers always on a later turn of the page, with '' where the browser gives no text.
  glyphora_page_clipboard_read: function (id) {
    function answer(text) {
      Module.ccall('glyphora_clipboard_answer', null, ['number', 'string'], [id, text]);
    }
    if (!navigator.clipboard || !navigator.clipboard.readText) {
      console.warn('[warn] web: the clipboard cannot be read here');
      setTimeout(function () { answer(''); }, 0);
      return;
    }
    navigator.clipboard.readText().then(answer, function (error) {
      console.warn('[warn] web: the clipboard cannot be read: ' + error);
      answer('');
    });
  },
});
