#!/usr/bin/env node
// Renders ZPL labels to PNG pictures, one per label (^XA ... ^XZ), so that a technician sees a
// layout before it reaches the line and the tests read the barcodes back (zbarimg).
//
//   node render.cjs --saida PREFIXO [--dpmm 8|12|24] [--largura MM --altura MM] [ARQUIVO.zpl]
//
// Reads the ZPL (UTF-8) from the file or from the standard input, writes PREFIXO-1.png,
// PREFIXO-2.png ... (PREFIXO.png itself when it ends in ".png" and there is one label) and prints
// each file name on a line. Without --largura/--altura the size comes from the first ^PW/^LL at
// the resolution given (8 dots per mm = 203 dpi, 12 = 300 dpi, 24 = 600 dpi).
"use strict";
const fs = require("fs");

function opcoes(argv) {
  const o = { arquivos: [] };
  for (let i = 0; i < argv.length; i++) {
    const a = argv[i];
    if (a.startsWith("--")) {
      const [k, v] = a.includes("=") ? a.slice(2).split(/=(.*)/s) : [a.slice(2), argv[++i]];
      o[k] = v;
    } else {
      o.arquivos.push(a);
    }
  }
  return o;
}

async function main() {
  const o = opcoes(process.argv.slice(2));
  if (!o.saida) {
    console.error("uso: render.cjs --saida PREFIXO [--dpmm 8] [--largura MM --altura MM] [ARQUIVO.zpl]");
    return 2;
  }
  const zpl = fs.readFileSync(o.arquivos[0] ?? 0, "utf8");
  const dpmm = Number(o.dpmm ?? 8);
  const pw = /\^PW(\d+)/.exec(zpl);
  const ll = /\^LL(\d+)/.exec(zpl);
  const largura = Number(o.largura ?? (pw ? Number(pw[1]) / dpmm : 101.6));
  const altura = Number(o.altura ?? (ll ? Number(ll[1]) / dpmm : 152.4));
  const { ready } = require("zpl-renderer-js");
  const { api } = await ready;
  const imagens = await api.zplToBase64MultipleAsync(zpl, largura, altura, dpmm);
  imagens.forEach((b64, i) => {
    const nome = o.saida.endsWith(".png") && imagens.length === 1 ? o.saida
               : `${o.saida.replace(/\.png$/, "")}-${i + 1}.png`;
    fs.writeFileSync(nome, Buffer.from(b64, "base64"));
    console.log(nome);
  });
  return 0;
}

// the renderer keeps its runtime alive: leave explicitly
main().then((rc) => process.exit(rc), (e) => { console.error(String(e && e.message || e)); process.exit(1); });
