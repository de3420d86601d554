#pragma once

#include <QList>
#include <QString>

#include <functional>

// The check of a whole station before the shift (korva-station verificar): one line per check,
// each OK or what is wrong and what to do. In order: the database connection and the login's
// permissions, the station's record and its scale items, the port map, each scale (packets that
// the station's settings read as a weight, and a stable reading), the reader (the technician
// scans any label within a time limit), the label printer's port (and, when asked, a test label
// of a layout at the station's resolution).
//
// It never writes to the database: its connection's transactions are read-only, a layout's use is
// not stamped and a scale's port is not searched for (nor stored).
namespace estacao {

struct Linha {
    bool ok = false;
    QString item;   // "Banco de dados", "Balança 11 (Balança Bancada)", ...
    QString texto;  // what was found; on a failure, what is wrong and what to do
    QString formatada() const; // "OK    item: texto" / "FALHA item: texto"
};

struct OpcoesVerificacao {
    QString estacao;           // the station's name (upper case as stored)
    int empresa = 1;
    QString conexao;           // libpq connection string ("" = the PG* environment)
    QString pasta;             // the folder the station runs in (PORT.INI, PORTIMPRESSORA.INI); "" = current
    QString impressora;        // the label printer's port; "" = the weighing screen's choice
    double layoutTeste = 0;    // > 0: print a test label of this layout
    QString caixaTeste;        // the box the test label shows ("" = the newest box)
    int msBalanca = 3000;      // how long a scale may take to give its readings
    int msLeitor = 20000;      // how long the technician has to scan a label
    // Told when the reader listens: the technician is to scan a label now.
    std::function<void(const QString& texto)> instrucao;
};

// Runs every check; each line goes to `linha` as soon as it is known. Answers all the lines.
QList<Linha> VerificaEstacao(const OpcoesVerificacao& opcoes, const std::function<void(const Linha&)>& linha = {});

// The label printer port the weighing screen of the station in `pasta` prints to: the screen's
// last choice (PORTIMPRESSORA.INI), else the printer form's (PORT.INI), else "PRN". `origem` tells
// which.
QString PortaImpressoraDaTela(const QString& pasta, QString* origem = nullptr);

// The number of decimals a scale's weight field shows: the digits after its last "," or "." (-1
// when it shows no separator).
int CasasVisiveis(const QString& campo);

} // namespace estacao
