// Functions of Emscripten's library that the page replaces (linked with --js-library).
mergeInto(LibraryManager.library, {
  // SDL sizes the canvas by this ratio: the page caps it (web/pre.js, Module.bmPixelRatio).
  emscripten_get_device_pixel_ratio__sig: 'd',
  emscripten_get_device_pixel_ratio: function () {
    if (Module['bmPixelRatio']) return Module['bmPixelRatio']();
    return (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
  }
});
