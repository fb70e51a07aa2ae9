// The page's presenter, in the page's worker: the display's picture, as the
// module hands it over (320x200 in mode 13h, 640x400 in text mode, RGBA),
// scaled to a canvas as the window scales it: enlarged by the smallest whole
// factor that reaches the canvas's size (which the module works out: the
// rule is the window's and the capture's), without smoothing, so every pixel
// of the picture keeps crisp, even edges; then filtered linearly down to the
// canvas. The browser does it, with a 2D canvas's drawImage, or with WebGL
// when asked (one texture upload a picture, one draw, the filter in a
// shader): without a graphics card, WebGL drawn by the processor cost six
// times the 2D canvas's processor time (docs/performance.md). Either draws
// the canvas again from the kept picture whenever its size changes.
'use strict';

// Each canvas pixel's centre, in the enlarged picture's pixels, falls between
// two of them; each of those is a copy of one picture pixel, fetched exactly
// (nearest), and the two are mixed by where the centre falls. The 0.5 before
// the division by the factor keeps floor() clear of rounding at multiples.
const kVertexShader = `
attribute vec2 corner;
void main() { gl_Position = vec4(corner, 0.0, 1.0); }`;
const kFragmentShader = `
precision highp float;
uniform sampler2D picture;
uniform vec2 pictureSize;
uniform vec2 canvasSize;
uniform float factor;
vec4 at(vec2 pixel) { return texture2D(picture, (pixel + 0.5) / pictureSize); }
void main() {
  vec2 centre = vec2(gl_FragCoord.x, canvasSize.y - gl_FragCoord.y);
  vec2 enlarged = pictureSize * factor;
  vec2 position = centre * enlarged / canvasSize - 0.5;
  vec2 first = floor(position);
  vec2 weight = position - first;
  vec2 second = floor((clamp(first + 1.0, vec2(0.0), enlarged - 1.0) + 0.5) / factor);
  first = floor((clamp(first, vec2(0.0), enlarged - 1.0) + 0.5) / factor);
  vec4 top = mix(at(first), at(vec2(second.x, first.y)), weight.x);
  vec4 bottom = mix(at(vec2(first.x, second.y)), at(second), weight.x);
  gl_FragColor = vec4(mix(top, bottom, weight.y).rgb, 1.0);
}`;

function makeWebGlPresenter(canvas, wholeFactor) {
  // The drawing is kept, so that the canvas can be read back (by the tests)
  // and stays whole between pictures.
  const gl = canvas.getContext('webgl', {alpha: false, antialias: false, depth: false,
                                         preserveDrawingBuffer: true});
  if (!gl) return null;
  const compile = (type, source) => {
    const shader = gl.createShader(type);
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    return shader;
  };
  const program = gl.createProgram();
  gl.attachShader(program, compile(gl.VERTEX_SHADER, kVertexShader));
  gl.attachShader(program, compile(gl.FRAGMENT_SHADER, kFragmentShader));
  gl.linkProgram(program);
  if (!gl.getProgramParameter(program, gl.LINK_STATUS)) return null;
  gl.useProgram(program);
  // One triangle that covers the canvas.
  gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
  gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 3, -1, -1, 3]), gl.STATIC_DRAW);
  const corner = gl.getAttribLocation(program, 'corner');
  gl.enableVertexAttribArray(corner);
  gl.vertexAttribPointer(corner, 2, gl.FLOAT, false, 0, 0);
  gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
  for (const [name, value] of [[gl.TEXTURE_MIN_FILTER, gl.NEAREST], [gl.TEXTURE_MAG_FILTER, gl.NEAREST],
                               [gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE], [gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE]]) {
    gl.texParameteri(gl.TEXTURE_2D, name, value);
  }
  gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
  const uniform = (name) => gl.getUniformLocation(program, name);
  const pictureSize = uniform('pictureSize'), canvasSize = uniform('canvasSize'), factor = uniform('factor');
  let width = 0, height = 0;

  function draw() {
    if (width === 0 || canvas.width === 0 || canvas.height === 0) return;
    gl.viewport(0, 0, canvas.width, canvas.height);
    gl.uniform2f(pictureSize, width, height);
    gl.uniform2f(canvasSize, canvas.width, canvas.height);
    gl.uniform1f(factor, wholeFactor(width, height, canvas.width, canvas.height));
    gl.drawArrays(gl.TRIANGLES, 0, 3);
  }
  function put(pixels, pictureWidth, pictureHeight) {
    const bytes = new Uint8Array(pixels.buffer, pixels.byteOffset, pixels.length);
    if (pictureWidth === width && pictureHeight === height) {
      gl.texSubImage2D(gl.TEXTURE_2D, 0, 0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, bytes);
    } else {
      width = pictureWidth;
      height = pictureHeight;
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, bytes);
    }
    draw();
  }
  return {kind: 'webgl', put, draw};
}

function makeCanvas2dPresenter(canvas, wholeFactor) {
  const picture = new OffscreenCanvas(1, 1);   // the picture as handed over
  const enlarged = new OffscreenCanvas(1, 1);  // enlarged by the whole factor
  const pictureContext = picture.getContext('2d', {alpha: false});
  const enlargedContext = enlarged.getContext('2d', {alpha: false});
  // A desynchronized context leaves out the compositor's copy of each frame.
  const context = canvas.getContext('2d', {alpha: false, desynchronized: true});
  let hasPicture = false;

  function draw() {
    if (!hasPicture || canvas.width === 0 || canvas.height === 0) return;
    const factor = wholeFactor(picture.width, picture.height, canvas.width, canvas.height);
    if (enlarged.width !== picture.width * factor) enlarged.width = picture.width * factor;
    if (enlarged.height !== picture.height * factor) enlarged.height = picture.height * factor;
    enlargedContext.imageSmoothingEnabled = false;
    enlargedContext.drawImage(picture, 0, 0, enlarged.width, enlarged.height);
    context.imageSmoothingEnabled = true;
    context.imageSmoothingQuality = 'low';  // linear, as the window's filter
    context.drawImage(enlarged, 0, 0, canvas.width, canvas.height);
  }
  function put(pixels, width, height) {
    if (picture.width !== width) picture.width = width;
    if (picture.height !== height) picture.height = height;
    pictureContext.putImageData(new ImageData(pixels, width, height), 0, 0);
    hasPicture = true;
    draw();
  }
  return {kind: '2d', put, draw};
}

// The presenter for `canvas` (an OffscreenCanvas, or a canvas of a
// document): the 2D canvas's, or WebGL's when `kind` asks
// for 'webgl' and the browser has it. put(pixels, width, height) keeps a
// picture and draws it; draw() draws the kept one again at the canvas's size.
// wholeFactor(width, height, targetWidth, targetHeight) is the module's
// smallest whole factor that reaches the target both ways.
function makePresenter(canvas, kind, wholeFactor) {
  return (kind === 'webgl' && makeWebGlPresenter(canvas, wholeFactor)) ||
         makeCanvas2dPresenter(canvas, wholeFactor);
}
