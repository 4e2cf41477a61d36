// The web page in a real browser: the system's Chromium, headless, driven over DevTools
// by puppeteer-core, the site served as `make serve-web` serves it. What it makes is
// compared with what the desktop's own writers make (zorbal-render) for the same fields.
//
//   node --test web-suite.js   with ZORBAL_WEB_SITE (the built site) and ZORBAL_RENDER
//                              (the desktop's zorbal-render) set
"use strict";

const { test, describe, before, after, beforeEach } = require("node:test");
const assert = require("node:assert/strict");
const { spawn, execFileSync } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const zlib = require("node:zlib");
const puppeteer = require("puppeteer-core");

const site = process.env.ZORBAL_WEB_SITE;
const render = process.env.ZORBAL_RENDER;
// The field tables of the desktop's tests (tests/titlepage/, tests/support/TypicalFields.h),
// less the one whose work name holds line ends: a single-line field cannot hold one, here
// as in the window.
const tables = require("./field-tables.json");

// Every edit box and list by the field it carries, in the window's tab order.
const controls = [
  ["Heading", "Edit10"], ["Institution", "Edit9"], ["Department", "Edit8"],
  ["WorkName", "Edit7"], ["Note", "Edit6"], ["PerformerRole", "ComboBox7"],
  ["Performer", "Edit1"], ["GroupRole", "ComboBox8"], ["Group", "Edit2"],
  ["CheckerRole", "ComboBox10"], ["Checker", "Edit3"], ["City", "Edit4"], ["Year", "Edit5"],
];
const roleItems = {
  PerformerRole: ["Выполнил:", "Выполнила:"],
  GroupRole: ["Группа:", "Поток:"],
  CheckerRole: ["Проверил:", "Проверила:"],
};
const roleKeys = { PerformerRole: "sex-student", GroupRole: "type-group", CheckerRole: "sex-prepod" };

// The test's own steps ask for this address; nothing of the site does.
const testAddress = "/zorbal.css?test";

let scratch, server, serverLog, origin, browser, page, downloads, afterLoad;

// --- The server, the browser and what they saw -------------------------------------

function findOnPath(name) {
  for (const folder of (process.env.PATH || "").split(":")) {
    const candidate = path.join(folder, name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch {}
  }
  return null;
}

// python3's http.server on a port the system picks, as `make serve-web` runs it.
function startServer() {
  return new Promise((resolve, reject) => {
    server = spawn("python3", ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1",
                               "--directory", site], { stdio: ["ignore", "pipe", "pipe"] });
    serverLog = [];
    let said = "";
    server.stdout.on("data", (chunk) => {
      said += chunk;
      const m = /port (\d+)/.exec(said);
      if (m) resolve(`http://127.0.0.1:${m[1]}`);
    });
    // One line for each request it answered.
    server.stderr.on("data", (chunk) => {
      for (const line of String(chunk).split("\n")) if (/"[A-Z]+ /.test(line)) serverLog.push(line);
    });
    server.on("exit", (code) => reject(new Error(`http.server ended (${code}): ${said}`)));
  });
}

// Every request a page of the site makes after it has loaded that leaves the browser:
// none may. Its own blob: and data: documents are no request to anywhere, and a request
// that the site's policy stops never starts: it fails with no network error (or with a
// "blocked" one). The server's log tells the same for the site's own address.
function watchRequests(target) {
  const record = (request) => {
    if (afterLoad && !/^(blob|data):/.test(request.url())) afterLoad.push(request.url());
  };
  target.on("requestfinished", record);
  target.on("requestfailed", (request) => {
    const error = request.failure()?.errorText;
    if (error && !/BLOCKED_BY/.test(error)) record(request);
  });
}

async function openSite() {
  await page.goto(origin + "/", { waitUntil: "networkidle0" });
  await page.waitForFunction(() => document.readyState === "complete");
  afterLoad = [];
  serverLog.length = 0;
}

// The site as at a start with only `values` in the browser's storage.
// From a document of the site that is not the form, so that the form, which stores its
// values as it goes, cannot store them back.
async function freshStart(values = {}) {
  await page.goto(origin + testAddress);
  await page.evaluate((v) => {
    localStorage.clear();
    for (const [key, value] of Object.entries(v)) localStorage.setItem(key, value);
  }, values);
  await openSite();
}

function assertNothingLeft() {
  assert.deepEqual(afterLoad, [], "requests after the page had loaded");
  assert.deepEqual(serverLog.filter((line) => !line.includes(testAddress)), [],
                   "requests the server answered after the page had loaded");
}

before(async () => {
  assert.ok(site && fs.existsSync(path.join(site, "zorbal.wasm")), `no site built in ${site} (make web)`);
  assert.ok(render && fs.existsSync(render), `no zorbal-render at ${render}`);
  const chromium = findOnPath("chromium");
  assert.ok(chromium, "no chromium on PATH");
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), "zorbal-test-web-"));
  downloads = path.join(scratch, "downloads");
  fs.mkdirSync(downloads);
  origin = await startServer();
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: path.join(scratch, "profile"),
    // Root has no sandbox to give the browser; everyone else keeps it.
    args: process.getuid() === 0 ? ["--no-sandbox"] : [],
    env: { ...process.env, TZ: "UTC", LANG: "C.UTF-8" },
  });
  const session = await browser.target().createCDPSession();
  await session.send("Browser.setDownloadBehavior",
                     { behavior: "allow", downloadPath: downloads, eventsEnabled: true });
  page = await browser.newPage();
  await page.setViewport({ width: 1000, height: 900 });
  watchRequests(page);
});

after(async () => {
  if (browser) await browser.close();
  if (server) {
    server.removeAllListeners("exit");
    server.kill();
  }
  if (scratch) fs.rmSync(scratch, { recursive: true, force: true });
});

// --- Driving the form ----------------------------------------------------------------

// A fresh start with these role indexes stored (2 names no item: the list is left empty,
// the only way the window has to an empty role) and no texts.
async function startWithRoles(fields) {
  await freshStart(Object.fromEntries(Object.entries(roleKeys).map(([field, key]) => {
    const index = roleItems[field].indexOf(fields[field]);
    return [key, String(index < 0 ? 2 : index)];
  })));
}

// Types a table into the form as a user would, the variant last: it is typed while the
// box is on and the box then set as the table has it.
async function typeFields(fields) {
  await startWithRoles(fields);
  for (const [field, id] of controls) {
    if (field in roleItems) continue;
    if (fields[field] !== "") await page.type("#" + id, fields[field]);
  }
  if (fields.Variant !== "") await page.type("#Edit11", fields.Variant);
  if (!fields.VariantOn) await page.click("#CheckBox1");
}

// The desktop's writer for the same fields: the page, or with `--docx` the Word document.
function desktop(fields, ...options) {
  const input = path.join(scratch, "fields.json");
  fs.writeFileSync(input, JSON.stringify(fields));
  return execFileSync(render, [input, ...options], { maxBuffer: 1 << 24 });
}

// The bytes behind a blob: URL of the page, read from a second tab of the same origin
// that ignores the site's policy (the page's own tab keeps it).
async function blobBytes(url) {
  const reader = await browser.newPage();
  try {
    await reader.setBypassCSP(true);
    await reader.goto(origin + testAddress);
    const [type, bytes] = await reader.evaluate(async (u) => {
      const response = await fetch(u);
      return [response.headers.get("content-type"), Array.from(new Uint8Array(await response.arrayBuffer()))];
    }, url);
    return { type, bytes: Buffer.from(bytes) };
  } finally {
    await reader.close();
  }
}

async function create() {
  await page.click("#Button3");
  await page.waitForFunction(() => !document.getElementById("Page").hidden &&
                                   !document.getElementById("Button4").disabled);
  return page.$eval("#Page", (frame) => frame.src);
}

// Saves through the save dialog under `type` ("html", "pdf", "docx"), the proposed name
// replaced by `name` when given (and by "титул" when none is proposed, as the dialog
// takes no empty name); resolves with the downloaded file's name and bytes.
async function save(type, name) {
  for (const file of fs.readdirSync(downloads)) fs.rmSync(path.join(downloads, file));
  await page.click("#Button4");
  const proposed = await page.$eval("#SaveName", (input) => input.value);
  if (name === undefined && proposed === "") name = "титул";
  if (name !== undefined) await page.$eval("#SaveName", (input, n) => { input.value = n; }, name);
  await page.select("#SaveType", type);
  await page.click("#SaveOk");
  if (type === "pdf") return { proposed };
  const deadline = Date.now() + 20000;
  for (;;) {
    const done = fs.readdirSync(downloads).filter((f) => !f.endsWith(".crdownload"));
    if (done.length === 1) {
      return { proposed, name: done[0], bytes: fs.readFileSync(path.join(downloads, done[0])) };
    }
    assert.ok(Date.now() < deadline, "no download");
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Replaces the print copy's print() so that pressing a print button says what it would
// print instead of opening a dialog no one can answer here.
async function catchPrint() {
  await page.waitForFunction(() => {
    const frame = document.getElementById("PrintCopy");
    return frame.contentDocument && frame.contentDocument.URL === frame.src &&
           frame.contentDocument.readyState === "complete";
  });
  await page.evaluate(() => {
    window.printed = [];
    const frame = document.getElementById("PrintCopy");
    frame.contentWindow.print = () => window.printed.push(frame.contentDocument.URL);
  });
}

// --- The zip's parts ------------------------------------------------------------------

function zipParts(bytes) {
  const end = bytes.lastIndexOf(Buffer.from([0x50, 0x4b, 0x05, 0x06]));
  assert.ok(end >= 0, "no end record");
  const count = bytes.readUInt16LE(end + 10);
  let at = bytes.readUInt32LE(end + 16);
  const parts = new Map();
  for (let i = 0; i < count; ++i) {
    const method = bytes.readUInt16LE(at + 10);
    const packedSize = bytes.readUInt32LE(at + 20);
    const size = bytes.readUInt32LE(at + 24);
    const nameLength = bytes.readUInt16LE(at + 28);
    const skip = nameLength + bytes.readUInt16LE(at + 30) + bytes.readUInt16LE(at + 32);
    const offset = bytes.readUInt32LE(at + 42);
    const name = bytes.subarray(at + 46, at + 46 + nameLength).toString();
    const dataStart = offset + 30 + bytes.readUInt16LE(offset + 26) + bytes.readUInt16LE(offset + 28);
    const data = bytes.subarray(dataStart, dataStart + packedSize);
    const content = method === 8 ? zlib.inflateRawSync(data) : data;
    assert.equal(content.length, size, name);
    parts.set(name, { method, text: content.toString() });
    at += 46 + skip;
  }
  return parts;
}

const withoutTimes = (core) =>
  core.replace(/<dcterms:(created|modified)([^>]*)>[^<]*</g, "<dcterms:$1$2>TIME<");

// --- The tests ------------------------------------------------------------------------

describe("the form", () => {
  beforeEach(() => page.setViewport({ width: 1000, height: 900 }));

  test("opens at the first start as the window does", async () => {
    await freshStart();
    await page.bringToFront();
    const state = await page.evaluate(() => {
      const $ = (id) => document.getElementById(id);
      const texts = [...document.querySelectorAll("#Form1 input[type=text]")].map((e) => e.value);
      return {
        title: document.title,
        labels: ["Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8"]
          .map((id) => $(id).textContent),
        items: ["ComboBox7", "ComboBox8", "ComboBox10"].map((id) => [...$(id).options].map((o) => o.text)),
        chosen: ["ComboBox7", "ComboBox8", "ComboBox10"].map((id) => $(id).selectedIndex),
        texts,
        checked: $("CheckBox1").checked,
        disabled: ["Edit11", "Button3", "Button4", "Button5"].map((id) => $(id).disabled),
        buttons: ["Button3", "Button4", "Button5"].map((id) => $(id).textContent),
        focus: document.activeElement.id,
      };
    });
    assert.deepEqual(state, {
      title: "Zorbal v. 1.3",
      labels: ["Заголовок", "ВУЗ", "Отдел (кафедра)", "Название", "Примечание", "Город", "Год", "Вариант"],
      items: [["Выполнил:", "Выполнила:"], ["Группа:", "Поток:"], ["Проверил:", "Проверила:"]],
      chosen: [0, 0, 0],
      texts: Array(11).fill(""),
      checked: true,
      disabled: [false, false, true, true],
      buttons: ["Создать", "Сохранить в HTML", "Подготовить для печати"],
      focus: "Edit10",
    });
  });

  test("Tab visits the controls in the window's order, skipping disabled ones", async () => {
    const visit = async () => {
      await page.focus("#Edit10");
      const order = ["Edit10"];
      for (let i = 0; i < 20; ++i) {
        await page.keyboard.press("Tab");
        const id = await page.evaluate(() =>
          document.activeElement.closest("#Form1") ? document.activeElement.id : null);
        if (!id || order.includes(id)) break;
        order.push(id);
      }
      return order;
    };
    await freshStart();
    const fields = ["Edit10", "Edit9", "Edit8", "Edit7", "Edit6", "ComboBox7", "Edit1", "ComboBox8",
                    "Edit2", "ComboBox10", "Edit3", "Edit4", "Edit5", "CheckBox1"];
    assert.deepEqual(await visit(), [...fields, "Edit11", "Button3"]);
    await page.click("#CheckBox1");
    await create();
    assert.deepEqual(await visit(), [...fields, "Button3", "Button4", "Button5"]);
  });

  test("the variant box switches its field, and its label does not switch the box", async () => {
    await freshStart();
    await page.type("#Edit11", "7");
    const state = () => page.evaluate(() => [document.getElementById("CheckBox1").checked,
      document.getElementById("Edit11").disabled, document.getElementById("Edit11").value]);
    await page.click("#CheckBox1");
    assert.deepEqual(await state(), [false, true, "7"]);
    await page.click("#Label8");
    assert.deepEqual(await state(), [false, true, "7"]);
    await page.click("#CheckBox1");
    assert.deepEqual(await state(), [true, false, "7"]);
  });

  test("fits a phone's width without scrolling sideways", async () => {
    await page.setViewport({ width: 360, height: 740 });
    await freshStart();
    const [scrollWidth, width, narrowest] = await page.evaluate(() => [
      document.documentElement.scrollWidth, window.innerWidth,
      Math.min(...[...document.querySelectorAll("#Form1 input[type=text]")].map((e) => e.offsetWidth)),
    ]);
    assert.ok(scrollWidth <= width, `${scrollWidth} > ${width}`);
    assert.ok(narrowest >= 200, `an edit box only ${narrowest}px wide`);
  });
});

describe("Создать", () => {
  for (const table of tables) {
    test(`shows and saves the desktop's very bytes: ${table.name}`, async () => {
      const expected = desktop(table.fields);
      assert.equal(expected.toString("latin1").split("\r\n").length - 1, 115);
      await typeFields(table.fields);
      const shown = await blobBytes(await create());
      assert.equal(shown.type, "text/html;charset=windows-1251");
      assert.ok(shown.bytes.equals(expected), "the page shown differs from the desktop's");
      const saved = await save("html");
      assert.equal(saved.name, (table.fields.WorkName || "титул") + ".html");
      assert.ok(saved.bytes.equals(expected), "the saved page differs from the desktop's");
      assertNothingLeft();
    });
  }

  test("Save takes what the last Создать made, under the work's name as it now stands", async () => {
    const fields = tables[0].fields;
    await typeFields(fields);
    await create();
    await page.type("#Edit10", " и ещё");
    await page.type("#Edit7", " (черновик)");
    const saved = await save("html");
    assert.equal(saved.proposed, fields.WorkName + " (черновик)");
    assert.ok(saved.bytes.equals(desktop(fields)));
    // A name with the type's extension keeps it; ".docx" asks for the Word document.
    assert.equal((await save("html", "титул.HTML")).name, "титул.HTML");
    const word = await save("html", "титул.docx");
    assert.equal(word.name, "титул.docx");
    assert.equal(word.bytes.subarray(0, 2).toString(), "PK");
  });

  test("the Word document holds the desktop's parts, stored", async () => {
    for (const table of [tables[0], tables[4], tables[6]]) {
      await typeFields(table.fields);
      await create();
      const saved = await save("docx");
      assert.equal(saved.name, (table.fields.WorkName || "титул") + ".docx");
      const file = path.join(scratch, "web.docx");
      fs.writeFileSync(file, saved.bytes);
      execFileSync("unzip", ["-tq", file]);
      const web = zipParts(saved.bytes);
      const own = zipParts(desktop(table.fields, "--docx"));
      assert.deepEqual([...web.keys()], [...own.keys()]);
      for (const [name, part] of own) {
        assert.equal(web.get(name).method, 0, `${name} is not stored`);
        const [mine, theirs] = name === "docProps/core.xml"
          ? [withoutTimes(web.get(name).text), withoutTimes(part.text)]
          : [web.get(name).text, part.text];
        assert.equal(mine, theirs, `${table.name}: ${name}`);
      }
      assertNothingLeft();
    }
  });
});

describe("printing", () => {
  // The frame as poppler draws it on the first page, in points from the top left.
  function frameOf(pdf) {
    const file = path.join(scratch, "page.svg");
    execFileSync("pdftocairo", ["-svg", "-f", "1", "-l", "1", pdf, file]);
    const svg = fs.readFileSync(file, "utf8");
    const drawing = svg.slice(svg.indexOf("</defs>"));
    let box = null;
    for (const m of drawing.matchAll(/<path [^>]*d="([^"]*)"(?: transform="matrix\(([^)]*)\)")?/g)) {
      const numbers = (text) => text.replace(/,/g, " ").split(/\s+/).filter((t) => t && !/^[MLZ]$/.test(t)).map(Number);
      const [a, b, c, d, e, f] = m[2] ? numbers(m[2]) : [1, 0, 0, 1, 0, 0];
      const p = numbers(m[1]);
      for (let i = 0; i + 1 < p.length; i += 2) {
        const x = a * p[i] + c * p[i + 1] + e;
        const y = b * p[i] + d * p[i + 1] + f;
        box = box ? { left: Math.min(box.left, x), top: Math.min(box.top, y),
                      right: Math.max(box.right, x), bottom: Math.max(box.bottom, y) }
                  : { left: x, top: y, right: x, bottom: y };
      }
    }
    return box;
  }

  test("the print button prints the copy with the print sheet: one A4 page, the frame in its place", async () => {
    const fields = tables[0].fields;
    await typeFields(fields);
    await create();
    await catchPrint();
    await page.click("#Button5");
    const printed = await page.evaluate(() => window.printed);
    const printUrl = await page.$eval("#PrintCopy", (frame) => frame.src);
    assert.deepEqual(printed, [printUrl]);
    // The PDF type of the save dialog prints the same copy.
    await save("pdf");
    await page.waitForFunction(() => window.printed.length === 2);
    assert.deepEqual(await page.evaluate(() => window.printed), [printUrl, printUrl]);

    // As the browser prints that copy: a tab of its own, its CSS page size, no margins
    // or headers of the browser's.
    const copy = await browser.newPage();
    watchRequests(copy);
    await copy.goto(printUrl);
    const pdf = path.join(scratch, "printed.pdf");
    fs.writeFileSync(pdf, await copy.pdf({ preferCSSPageSize: true, displayHeaderFooter: false,
                                           margin: { top: 0, right: 0, bottom: 0, left: 0 } }));
    await copy.close();
    const info = execFileSync("pdfinfo", [pdf]).toString();
    assert.match(info, /Pages:\s+1\n/);
    assert.match(info, /594\.96 x 841\.92 pts \(A4\)/);
    const frame = frameOf(pdf);
    assert.ok(frame, "no frame drawn");
    for (const [side, at] of Object.entries({ left: 56.7, right: 581.0, top: 14.2, bottom: 814.8 }))
      assert.ok(Math.abs(frame[side] - at) <= 1.0, `the frame's ${side} at ${frame[side]}, not ${at}`);
    const listing = execFileSync("pdftotext", ["-bbox", pdf, "-"]).toString();
    const words = [...listing.matchAll(/<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</g)];
    assert.ok(words.map((w) => w[5]).join(" ").includes("Москва"));
    for (const [, xMin, yMin, xMax, yMax, word] of words) {
      assert.ok(+xMin >= frame.left && +xMax <= frame.right && +yMin >= frame.top && +yMax <= frame.bottom,
                `${word} outside the frame`);
    }
    assertNothingLeft();
  });
});

describe("the browser's storage", () => {
  const stored = () => page.evaluate(() => Object.fromEntries(Object.entries(localStorage)));

  test("keeps the values under the store step's names and restores them on reload", async () => {
    await freshStart();
    const fields = tables[5].fields;
    for (const [field, id] of controls) {
      if (field in roleItems) await page.select("#" + id, fields[field]);
      else await page.type("#" + id, fields[field]);
    }
    await page.type("#Edit11", fields.Variant);
    await page.click("#CheckBox1"); // off: it is not stored, and on again at the next start
    assert.deepEqual(await stored(), {
      Main: fields.Heading, Vuz: fields.Institution, Depart: fields.Department, name: fields.WorkName,
      remark: fields.Note, student: fields.Performer, group: fields.Group, prepod: fields.Checker,
      sity: fields.City, year: fields.Year, variant: fields.Variant,
      "sex-student": "1", "type-group": "1", "sex-prepod": "0",
    });
    await page.reload({ waitUntil: "networkidle0" });
    const restored = await page.evaluate(() => {
      const $ = (id) => document.getElementById(id);
      return { checked: $("CheckBox1").checked, edit11: $("Edit11").disabled,
               values: [...document.querySelectorAll("#Form1 input[type=text], #Form1 select")]
                 .map((e) => (e.tagName === "SELECT" ? e.selectedIndex : e.value)) };
    });
    assert.deepEqual(restored, {
      checked: true, edit11: false,
      values: [fields.Heading, fields.Institution, fields.Department, fields.WorkName, fields.Note,
               1, fields.Performer, 1, fields.Group, 0, fields.Checker, fields.City, fields.Year,
               fields.Variant],
    });
  });

  test("reads names in any case, keeps their spelling, and leaves a list empty for an index it lacks", async () => {
    await freshStart({ MAIN: "Заголовок из старого сеанса", VUZ: "МГУ",
                       "Sex-Student": "2", "type-group": "-1", "SEX-PREPOD": "один" });
    const state = await page.evaluate(() => ["Edit10", "Edit9", "ComboBox7", "ComboBox8", "ComboBox10"]
      .map((id) => { const e = document.getElementById(id); return e.tagName === "SELECT" ? e.selectedIndex : e.value; }));
    assert.deepEqual(state, ["Заголовок из старого сеанса", "МГУ", -1, -1, -1]);
    await page.type("#Edit5", "2025");
    const now = await stored();
    assert.equal(now.MAIN, "Заголовок из старого сеанса");
    assert.equal(now.VUZ, "МГУ");
    assert.equal(now.year, "2025");
    assert.equal(now["Sex-Student"], "-1");
    assert.equal(now["SEX-PREPOD"], "-1");
    assert.ok(!("Main" in now) && !("sex-student" in now), "a second spelling was added");
    // The empty lists give empty roles, as the desktop's page has them.
    await create();
    const fields = { ...tables[1].fields, Heading: "Заголовок из старого сеанса",
                     Institution: "МГУ", Year: "2025", VariantOn: true };
    assert.ok((await save("html")).bytes.equals(desktop(fields)));
  });
});

describe("nothing leaves the browser", () => {
  test("typed markup runs no script, reads no storage and fetches nothing", async () => {
    const marker = origin + "/leak";
    const fields = {
      ...tables[1].fields,
      Heading: "<script>parent.document.title = 'read:' + localStorage.getItem('Main'); " +
               "document.write('<p id=ran>' + document.domain)</script>",
      Institution: `<img src="${marker}.png"><img src="https://zorbal.invalid/x.png">`,
      Department: `<link rel=stylesheet href="${marker}.css"><iframe src="${marker}-frame"></iframe>`,
      Note: `<meta http-equiv=refresh content="0; url=${marker}-refresh">`,
    };
    await typeFields(fields);
    const src = await create();
    await new Promise((r) => setTimeout(r, 1500)); // room for a refresh or a late load
    const frame = page.frames().find((f) => f.url() === src);
    assert.ok(frame, "the page's frame is where it was");
    assert.equal(await page.title(), "Zorbal v. 1.3");
    assert.equal(page.url(), origin + "/");
    assert.equal(await page.$eval("#Page", (f) => f.src), src);
    assertNothingLeft();
    // The frame's origin is none of the site's: no script of the page can reach into it.
    assert.equal(await page.$eval("#Page", (f) => f.contentDocument), null);
  });

  test("keeps working with the network gone once loaded", async () => {
    await freshStart();
    await page.setOfflineMode(true);
    try {
      await page.type("#Edit10", "Без сети");
      await create();
      const saved = await save("html");
      assert.ok(saved.bytes.equals(desktop({ ...tables[1].fields, Heading: "Без сети", VariantOn: true,
                                             PerformerRole: "Выполнил:", GroupRole: "Группа:",
                                             CheckerRole: "Проверил:" })));
    } finally {
      await page.setOfflineMode(false);
    }
    assertNothingLeft();
  });
});
