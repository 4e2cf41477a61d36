// The window's behaviour in the browser: the same fields, the load and store steps over
// the browser's own storage, and the three commands over the project's own writers
// (zorbal.wasm). Nothing here sends anything anywhere.
"use strict";

(() => {
  const byId = (id) => document.getElementById(id);

  // The role lists and the edit boxes, by the names the store step writes (the load step
  // reads "main" and "vuz"; names compare without regard to case, so both reach one value).
  const lists = [
    ["sex-student", byId("ComboBox7")],
    ["type-group", byId("ComboBox8")],
    ["sex-prepod", byId("ComboBox10")],
  ];
  const texts = [
    ["Main", byId("Edit10")],
    ["Vuz", byId("Edit9")],
    ["Depart", byId("Edit8")],
    ["name", byId("Edit7")],
    ["remark", byId("Edit6")],
    ["student", byId("Edit1")],
    ["group", byId("Edit2")],
    ["prepod", byId("Edit3")],
    ["sity", byId("Edit4")],
    ["year", byId("Edit5")],
    ["variant", byId("Edit11")],
  ];
  const checkBox1 = byId("CheckBox1");
  const edit11 = byId("Edit11");
  const button3 = byId("Button3");
  const button4 = byId("Button4");
  const button5 = byId("Button5");
  const pageFrame = byId("Page");
  const printFrame = byId("PrintCopy");
  const status = byId("Status");

  const writers = ZorbalModule();

  function tell(text) {
    status.textContent = text;
    status.hidden = false;
  }

  // --- The browser's storage, as the registry's key: names without regard to case ---

  function storage() {
    try {
      return window.localStorage;
    } catch {
      return null; // storage switched off: the form works, and remembers nothing
    }
  }

  // The key under which `name` is stored in whatever case it was first written, if any.
  function storedKey(store, name) {
    const wanted = name.toLowerCase();
    for (let i = 0; i < store.length; ++i) {
      const key = store.key(i);
      if (key !== null && key.toLowerCase() === wanted) return key;
    }
    return null;
  }

  // The load step: a missing index chooses the first item, a stored one that names no
  // item leaves the list with none chosen; a missing text is the empty text. The variant
  // box is on at every start.
  function load() {
    checkBox1.checked = true;
    edit11.disabled = false;
    const store = storage();
    for (const [name, list] of lists) {
      const key = store && storedKey(store, name);
      if (key === null || !store) {
        list.selectedIndex = 0;
        continue;
      }
      const value = store.getItem(key);
      const index = /^[+-]?[0-9]+$/.test(value) ? Number(value) : -1;
      list.selectedIndex = index === 0 || index === 1 ? index : -1;
    }
    for (const [name, edit] of texts) {
      const key = store && storedKey(store, name);
      edit.value = key === null || !store ? "" : store.getItem(key) ?? "";
    }
  }

  // The store step: every value, every time, each under the spelling it already has.
  let storeFailed = false;
  function store() {
    const store = storage();
    if (!store) return;
    try {
      for (const [name, edit] of texts) store.setItem(storedKey(store, name) ?? name, edit.value);
      for (const [name, list] of lists)
        store.setItem(storedKey(store, name) ?? name, String(list.selectedIndex));
    } catch {
      if (!storeFailed) tell("Значения не сохраняются: хранилище браузера недоступно или заполнено.");
      storeFailed = true;
    }
  }

  // --- The commands ---

  const chosenText = (list) => (list.selectedIndex < 0 ? "" : list.options[list.selectedIndex].text);

  // The fields as the Create command reads them now; with the switch off the variant
  // box is disabled again and its text not read.
  function readFields() {
    const fields = {
      Heading: byId("Edit10").value,
      Institution: byId("Edit9").value,
      Department: byId("Edit8").value,
      WorkName: byId("Edit7").value,
      Note: byId("Edit6").value,
      VariantOn: checkBox1.checked,
      Variant: "",
      PerformerRole: chosenText(byId("ComboBox7")),
      Performer: byId("Edit1").value,
      GroupRole: chosenText(byId("ComboBox8")),
      Group: byId("Edit2").value,
      CheckerRole: chosenText(byId("ComboBox10")),
      Checker: byId("Edit3").value,
      City: byId("Edit4").value,
      Year: byId("Edit5").value,
    };
    if (fields.VariantOn) fields.Variant = edit11.value;
    else edit11.disabled = true;
    return fields;
  }

  // What the last Create made: the Save and print commands work from it, not from the
  // fields as they now stand.
  let last = null;

  function showIn(frame, bytes, oldUrl) {
    if (oldUrl) URL.revokeObjectURL(oldUrl);
    const url = URL.createObjectURL(new Blob([bytes], { type: "text/html;charset=windows-1251" }));
    frame.src = url;
    return url;
  }

  async function create() {
    const module = await writers;
    const fields = readFields();
    const page = module.titlePage(fields);
    const printed = module.printCopy(fields);
    last = {
      fields,
      page,
      pageUrl: showIn(pageFrame, page, last && last.pageUrl),
      printUrl: showIn(printFrame, printed, last && last.printUrl),
    };
    pageFrame.hidden = false;
    button4.disabled = false;
    button5.disabled = false;
    // As the desktop opens the browser on it: the page comes into view.
    pageFrame.scrollIntoView({ block: "start" });
  }

  // The print dialog of the copy with the print sheet: one A4 page, no margins of the
  // browser's own, the frame in its place. Printed once that copy has loaded.
  function printPage() {
    const frame = printFrame;
    const go = () => frame.contentWindow.print();
    if (frame.contentDocument && frame.contentDocument.readyState === "complete" &&
        frame.contentDocument.URL === last.printUrl) {
      go();
    } else {
      frame.addEventListener("load", go, { once: true });
    }
  }

  function download(bytes, name, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type }));
    const link = document.createElement("a");
    link.href = url;
    link.download = name;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  const dialog = byId("SaveDialog1");
  const saveName = byId("SaveName");
  const saveType = byId("SaveType");
  const extensions = { html: ".html", pdf: ".pdf", docx: ".docx" };

  // A name ending in ".pdf" or ".docx" asks for that type whatever the list says; a name
  // without the type's extension gets it.
  function chosenSave() {
    const name = saveName.value;
    const lower = name.toLowerCase();
    let type = saveType.value;
    if (lower.endsWith(".docx")) type = "docx";
    else if (lower.endsWith(".pdf")) type = "pdf";
    const extension = extensions[type];
    return { type, name: lower.endsWith(extension) ? name : name + extension };
  }

  // The Save command: the work's name as it now stands is proposed, the HTML type first.
  function save() {
    saveName.value = byId("Edit7").value;
    saveType.value = "html";
    byId("PdfHint").hidden = true;
    dialog.returnValue = "";
    dialog.showModal();
  }

  saveType.addEventListener("change", () => {
    byId("PdfHint").hidden = saveType.value !== "pdf";
  });
  byId("SaveOk").addEventListener("click", (event) => {
    if (saveName.value === "") {
      event.preventDefault();
      saveName.focus();
    }
  });
  dialog.addEventListener("close", async () => {
    if (dialog.returnValue !== "ok" || !last) return;
    const chosen = chosenSave();
    if (chosen.type === "pdf") {
      printPage();
    } else if (chosen.type === "docx") {
      const module = await writers;
      download(module.wordDocument(last.fields, Date.now()), chosen.name,
               "application/vnd.openxmlformats-officedocument.wordprocessingml.document");
    } else {
      download(last.page, chosen.name, "text/html;charset=windows-1251");
    }
  });

  // A failure is told on the page and ends the command; the form stays as it was.
  function guarded(command) {
    return async () => {
      try {
        await command();
      } catch (failure) {
        tell("Ошибка: " + (failure && failure.message ? failure.message : String(failure)));
      }
    };
  }

  checkBox1.addEventListener("change", () => {
    edit11.disabled = !checkBox1.checked;
  });
  button3.addEventListener("click", guarded(create));
  button4.addEventListener("click", guarded(save));
  button5.addEventListener("click", guarded(printPage));
  writers.catch(() => tell("Не удалось загрузить модуль страницы (zorbal.wasm)."));

  load();
  // Stored as soon as a value changes, and once more when the tab goes: a browser tab
  // has no close query that could be relied on.
  byId("Form1").addEventListener("input", store);
  byId("Form1").addEventListener("change", store);
  window.addEventListener("pagehide", store);
})();
