// Plays the browser build in headless chromium for the web tests, over chromium's DevTools protocol:
// serves the page's folder on 127.0.0.1 (a free port), opens the page at a phone's size (390 x 844
// CSS pixels at a device pixel ratio of 3, touch), with a script of the runner's commands, waits for
// the script to end and the save to reach IndexedDB, takes a screenshot, and prints one JSON object:
// {status: the page's qsStatus, metrics: the canvas and window sizes and the message the page shows,
//  tapped: [x, y] or null, blurred: the writes to IndexedDB before the focus went, or null,
//  browserLog: the browser's own warnings and errors (WebGL's among them) and uncaught exceptions,
//  port}.
//
//   node --experimental-websocket PageDriver.mjs --chromium PATH --site DIR --script FILE
//        --profile DIR --screenshot FILE [--tap] [--blur] [--no-webgl2] [--turn] [--port N]
//        [--timeout SECONDS]
//
// With --tap, the first `ui` line the script prints names the element the driver taps with a real
// touch (touchstart and touchend through the browser), at its screenCentre; the script leaves time
// for it with a wait. With --blur, the first state line makes the window lose its focus (a blur event,
// as when the player switches apps), and the run ends once the game has taken the loss (and saved)
// and no write to IndexedDB is under way, the script still running. The profile folder keeps IndexedDB between two runs of the
// same port (IndexedDB belongs to the page's origin, its port included). With --no-webgl2 the browser
// has no WebGL 2, and the run ends when the page says why it cannot play. With --turn the phone is
// turned to landscape (844 x 390) at the end, and the metrics are read once the canvas has followed
// (or five seconds later).

import {spawn} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const WIDTH = 390, HEIGHT = 844, RATIO = 3;

function Options(argv) {
  const options = {tap: false, blur: false, noWebgl2: false, turn: false, timeout: 180, port: 0};
  for (let i = 0; i < argv.length; ++i) {
    const name = argv[i];
    if (name === '--tap') options.tap = true;
    else if (name === '--blur') options.blur = true;
    else if (name === '--no-webgl2') options.noWebgl2 = true;
    else if (name === '--turn') options.turn = true;
    else if (name.startsWith('--') && i + 1 < argv.length) options[name.slice(2)] = argv[++i];
    else throw new Error('unknown argument ' + name);
  }
  for (const needed of ['chromium', 'site', 'script', 'profile', 'screenshot'])
    if (!options[needed]) throw new Error('--' + needed + ' is needed');
  options.timeout = Number(options.timeout);
  options.port = Number(options.port);
  return options;
}

const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.data': 'application/octet-stream', '.txt': 'text/plain; charset=utf-8'};

// The site's files, and the script as /script.txt.
function Serve(site, script, port) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    const file = name === '/script.txt' ? script : path.join(site, name === '/' ? 'index.html' : name);
    if (!file.startsWith(site) && file !== script) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                               'Cache-Control': 'no-store'});
      response.end(data);
    });
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

const Sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

async function DevToolsPort(profile, deadline) {
  const file = path.join(profile, 'DevToolsActivePort');
  while (Date.now() < deadline) {
    try {
      const [port] = fs.readFileSync(file, 'utf8').split('\n');
      if (port) return Number(port);
    } catch {}
    await Sleep(50);
  }
  throw new Error('chromium did not open its DevTools port');
}

// One DevTools session over a WebSocket: send(method, params) answers with the result.
class Session {
  constructor(url) {
    this.socket = new WebSocket(url);
    this.next = 1;
    this.waiting = new Map();
    this.onEvent = () => {};
    this.socket.onmessage = event => {
      const message = JSON.parse(event.data);
      if (message.method) this.onEvent(message.method, message.params);
      const pending = message.id && this.waiting.get(message.id);
      if (!pending) return;
      this.waiting.delete(message.id);
      if (message.error) pending.reject(new Error(JSON.stringify(message.error)));
      else pending.resolve(message.result);
    };
  }
  open() {
    return new Promise((resolve, reject) => {
      this.socket.onopen = resolve;
      this.socket.onerror = () => reject(new Error('cannot reach chromium'));
    });
  }
  send(method, params = {}) {
    const id = this.next++;
    this.socket.send(JSON.stringify({id, method, params}));
    return new Promise((resolve, reject) => this.waiting.set(id, {resolve, reject}));
  }
  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', {expression, returnByValue: true});
    return result.result.value;
  }
}

async function Main() {
  const options = Options(process.argv.slice(2));
  const deadline = Date.now() + options.timeout * 1000;
  const site = path.resolve(options.site);
  const server = await Serve(site, path.resolve(options.script), options.port);
  const url = `http://127.0.0.1:${server.address().port}/index.html?script=script.txt`;

  fs.mkdirSync(options.profile, {recursive: true});
  fs.rmSync(path.join(options.profile, 'DevToolsActivePort'), {force: true});
  // --no-sandbox: CI runs as root. SwiftShader through ANGLE is the software WebGL 2 of a machine
  // without a GPU.
  const browser = spawn(options.chromium, [
    '--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--remote-debugging-port=0', '--user-data-dir=' + options.profile, '--no-first-run',
    '--no-default-browser-check', '--disable-background-timer-throttling',
    '--disable-renderer-backgrounding', ...(options.noWebgl2 ? ['--disable-webgl2'] : []), 'about:blank'],
    {stdio: ['ignore', 'ignore', 'pipe']});
  let browserLog = '';
  browser.stderr.on('data', chunk => { browserLog = (browserLog + chunk).slice(-4000); });
  const exited = new Promise(resolve => browser.on('exit', resolve));

  let report = {status: null, metrics: null, tapped: null, blurred: null, browserLog: [], port: server.address().port,
                error: null};
  try {
    const port = await DevToolsPort(options.profile, deadline);
    let target = null;
    while (!target && Date.now() < deadline) {
      const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
      target = targets.find(t => t.type === 'page');
      if (!target) await Sleep(50);
    }
    if (!target) throw new Error('chromium opened no page');
    const page = new Session(target.webSocketDebuggerUrl);
    await page.open();
    page.onEvent = (method, params) => {
      if (report.browserLog.length >= 50) return;
      if (method === 'Log.entryAdded' && (params.entry.level === 'warning' || params.entry.level === 'error'))
        report.browserLog.push(params.entry.level + ': ' + params.entry.text + (params.entry.url ? ' (' + params.entry.url + ')' : ''));
      if (method === 'Runtime.exceptionThrown')
        report.browserLog.push('exception: ' + JSON.stringify(params.exceptionDetails.exception?.description ||
                                                              params.exceptionDetails.text));
    };
    await page.send('Log.enable');
    await page.send('Runtime.enable');
    await page.send('Emulation.setDeviceMetricsOverride',
                    {width: WIDTH, height: HEIGHT, deviceScaleFactor: RATIO, mobile: true});
    await page.send('Emulation.setTouchEmulationEnabled', {enabled: true, maxTouchPoints: 5});
    await page.send('Page.enable');
    await page.send('Page.navigate', {url});

    let status = null, done = false;
    while (!done && Date.now() < deadline) {
      status = await page.evaluate('JSON.stringify(window.qsStatus || null)').then(JSON.parse).catch(() => null);
      if (!status) {
        await Sleep(100);
        continue;
      }
      done = Boolean(status.failed || status.ended || (status.scriptEnded && !status.pending) ||
                     (report.blurred !== null && status.focused === false && !status.pending));
      if (done) break;
      if (options.tap && !report.tapped) {
        const line = (status.output || []).find(text => text.startsWith('{') && text.includes('"screenCentre"'));
        if (line) report.tapped = await Tap(page, JSON.parse(line).screenCentre);
      }
      if (options.blur && report.blurred === null && (status.output || []).some(text => text.startsWith('{"frame"'))) {
        report.blurred = status.syncs;
        await page.evaluate("window.dispatchEvent(new FocusEvent('blur')), 0");
      }
      await Sleep(100);
    }
    if (!done) throw new Error('the page timed out: ' + JSON.stringify(status));
    if (options.turn) {
      await page.send('Emulation.setDeviceMetricsOverride',
                      {width: HEIGHT, height: WIDTH, deviceScaleFactor: RATIO, mobile: true});
      // A few frames on a busy machine.
      for (let waited = 0; waited < 5000; waited += 100) {
        if (await page.evaluate(`canvas.width === ${HEIGHT * RATIO}`)) break;
        await Sleep(100);
      }
    }
    report.status = status;
    report.metrics = await page.evaluate(`JSON.stringify({canvasWidth: canvas.width, canvasHeight: canvas.height,
        cssWidth: canvas.clientWidth, cssHeight: canvas.clientHeight, innerWidth, innerHeight,
        devicePixelRatio, scrollWidth: document.documentElement.scrollWidth,
        scrollHeight: document.documentElement.scrollHeight,
        message: document.getElementById('message').hidden ? null : document.getElementById('messageText').textContent,
        loadingShown: !document.getElementById('loading').hidden})`).then(JSON.parse);
    const shot = await page.send('Page.captureScreenshot', {format: 'png'});
    fs.writeFileSync(options.screenshot, Buffer.from(shot.data, 'base64'));
    // The browser may close before it answers.
    await Promise.race([page.send('Browser.close').catch(() => {}), Sleep(3000)]);
  } catch (error) {
    report.error = String(error && error.message || error) + (browserLog ? '\nchromium: ' + browserLog : '');
  }
  const closed = await Promise.race([exited.then(() => true), Sleep(10000).then(() => false)]);
  if (!closed) browser.kill('SIGKILL');
  server.close();
  process.stdout.write(JSON.stringify(report) + '\n');
  process.exit(report.error ? 1 : 0);
}

// A finger down and up at a screen pixel of the game (origin at the bottom left of the canvas).
async function Tap(page, centre) {
  const size = await page.evaluate('JSON.stringify([canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight])')
                   .then(JSON.parse);
  const x = centre[0] * size[2] / size[0];
  const y = (size[1] - centre[1]) * size[3] / size[1];
  const point = {x, y, id: 1, radiusX: 4, radiusY: 4, force: 1};
  await page.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [point]});
  await Sleep(80);
  await page.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
  return [x, y];
}

Main().catch(error => {
  process.stdout.write(JSON.stringify({error: String(error)}) + '\n');
  process.exit(1);
});
