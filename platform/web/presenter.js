// The page's presenter: the display's picture, as the module hands it over
// (320x200 in mode 13h, 640x400 in text mode, RGBA), scaled to a canvas as
// the window scales it: enlarged by the smallest whole factor that reaches
// the canvas's size, without smoothing, so every pixel of the picture keeps
// crisp, even edges; then smoothed linearly down to the canvas. The browser
// does both (on the graphics card where it has one). The canvas is drawn
// again from the kept picture whenever its size changes.
'use strict';

// The smallest whole factor by which a picture of `width` x `height`
// reaches `targetWidth` x `targetHeight`.
function enlargement(width, height, targetWidth, targetHeight) {
  return Math.max(1, Math.ceil(targetWidth / width), Math.ceil(targetHeight / height));
}

function makePresenter(canvas) {
  const picture = document.createElement('canvas');   // the picture as handed over
  const enlarged = document.createElement('canvas');  // enlarged by the whole factor
  const pictureContext = picture.getContext('2d', {alpha: false});
  const enlargedContext = enlarged.getContext('2d', {alpha: false});
  // A desynchronized context leaves out the compositor's copy of each frame.
  const context = canvas.getContext('2d', {alpha: false, desynchronized: true});
  let hasPicture = false;

  // Draws the kept picture onto the canvas at the canvas's size.
  function draw() {
    if (!hasPicture || canvas.width === 0 || canvas.height === 0) return;
    const factor = enlargement(picture.width, picture.height, canvas.width, canvas.height);
    if (enlarged.width !== picture.width * factor) enlarged.width = picture.width * factor;
    if (enlarged.height !== picture.height * factor) enlarged.height = picture.height * factor;
    enlargedContext.imageSmoothingEnabled = false;
    enlargedContext.drawImage(picture, 0, 0, enlarged.width, enlarged.height);
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'low';  // linear, as the window's filter
    context.drawImage(enlarged, 0, 0, canvas.width, canvas.height);
  }

  // Keeps `pixels` (RGBA, `width` x `height`) as the picture and draws it.
  function put(pixels, width, height) {
    if (picture.width !== width) picture.width = width;
    if (picture.height !== height) picture.height = height;
    pictureContext.putImageData(new ImageData(pixels, width, height), 0, 0);
    hasPicture = true;
    draw();
  }

  return {put, draw};
}
