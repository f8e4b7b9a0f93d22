// Starts the program: checks that the browser can run it, downloads its WebAssembly and its
// content with a progress bar, then hands both to emscripten's start-up code.
'use strict';

const program = document.querySelector('meta[name="tumbleway-program"]').content;

function showProblem(text) {
  document.getElementById('loading').classList.add('hidden');
  document.getElementById('problem').classList.remove('hidden');
  document.getElementById('problem-text').textContent = text;
}

function missingCapability() {
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    return 'This browser does not run WebAssembly. Open the page in a current Chrome, Firefox, Safari or Edge.';
  }
  let gl = null;
  try {
    gl = document.createElement('canvas').getContext('webgl2');
  } catch (error) { gl = null; }
  if (!gl) {
    return 'This browser or device has no WebGL 2, which the game draws with. ' +
      'Try a current browser, or turn on hardware acceleration in its settings.';
  }
  return '';
}

function formatBytes(bytes) {
  return (bytes / (1024 * 1024)).toFixed(1) + ' MB';
}

// Downloads every file at once; the bar shows the bytes so far against the sizes the server gave.
async function downloadAll(names) {
  const loaded = new Map(names.map((name) => [name, 0]));
  const totals = new Map();
  const fill = document.getElementById('loading-fill');
  const text = document.getElementById('loading-text');
  const show = () => {
    const done = [...loaded.values()].reduce((a, b) => a + b, 0);
    const total = totals.size === names.length ? [...totals.values()].reduce((a, b) => a + b, 0) : 0;
    text.textContent = total > 0 ? `Loading… ${formatBytes(done)} of ${formatBytes(total)}` : `Loading… ${formatBytes(done)}`;
    fill.style.width = total > 0 ? `${Math.min(100, (100 * done) / total)}%` : '5%';
  };
  const download = async (name) => {
    const response = await fetch(name);
    if (!response.ok) throw new Error(`${name}: the server answered ${response.status}`);
    const length = Number(response.headers.get('Content-Length'));
    // A compressed answer gives the compressed length, while the body arrives uncompressed.
    if (length > 0 && !response.headers.get('Content-Encoding')) totals.set(name, length);
    const reader = response.body.getReader();
    const chunks = [];
    let size = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      size += value.length;
      loaded.set(name, size);
      show();
    }
    const bytes = new Uint8Array(size);
    let offset = 0;
    for (const chunk of chunks) { bytes.set(chunk, offset); offset += chunk.length; }
    return bytes.buffer;
  };
  show();
  const buffers = await Promise.all(names.map(download));
  return new Map(names.map((name, index) => [name, buffers[index]]));
}

// The page's address may ask for the autopilot (a demo, and the frame-time figures): that one
// switch only, so that no address can hand the program a path or any other argument.
function programArguments() {
  const query = new URLSearchParams(location.search);
  return query.has('autopilot') ? ['--autopilot'] : [];
}

function startProgram(files) {
  const canvas = document.getElementById('canvas');
  window.Module = {
    canvas,
    arguments: programArguments(),
    wasmBinary: files.get(program + '.wasm'),
    // emscripten's content loader asks for its package here before it would download it again.
    getPreloadedPackage: (name) => files.get(name) || null,
    locateFile: (name) => name,
    preRun: [() => mountStorage({ FS, IDBFS, addRunDependency, removeRunDependency, arguments: window.Module.arguments })],
    onRuntimeInitialized: () => document.getElementById('loading').classList.add('hidden'),
    print: (line) => console.log(line),
    printErr: (line) => console.warn(line),
    onAbort: (reason) => showProblem('The game stopped: ' + reason),
  };
  const script = document.createElement('script');
  script.src = program + '.js';
  script.onerror = () => showProblem(`${program}.js could not be loaded.`);
  document.body.appendChild(script);
}

(async () => {
  const missing = missingCapability();
  if (missing) { showProblem(missing); return; }
  try {
    startProgram(await downloadAll([program + '.wasm', program + '.data']));
  } catch (error) {
    showProblem('The game could not be downloaded: ' + error.message + '. Check the connection and reload the page.');
  }
})();
