#pragma once

#include "db/Database.h"
#include "db/Query.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

// Label layouts of the new kind (KORVA_VEN.LAYOUT_EXP with NOVO_LAYOUT = 1): the layout's SQL run
// with named, typed parameters, every row one label, the ZPL template of the station's printer
// resolution with its markers filled:
//   <<COLUNA>>          the column's value as text
//   <<UNICODE COLUNA>>  the column's value read as hexadecimal UTF-16 text (session::HexParaTexto)
// No widgets and no process-wide state: the label thread runs it on its own connection, with the
// number and date formats copied when the label was created.
namespace labels {

// The data types of the parameters, with the ordinals of the suite's data-access layer (the
// messages name them by ordinal).
enum TFieldType : quint8 {
    ftUnknown = 0,
    ftString = 1,
    ftSmallint = 2,
    ftInteger = 3,
    ftWord = 4,
    ftBoolean = 5,
    ftFloat = 6,
    ftCurrency = 7,
    ftBCD = 8,
    ftDate = 9,
    ftTime = 10,
    ftDateTime = 11,
};

struct TParametrosEtiqueta {
    QString nome;        // the name after the colon in the layout's SQL (any case)
    QVariant valor;      // text, integer, number or date-time; a null QVariant is NULL
    TFieldType tipoDados = ftString;
};
using PParametrosEtiqueta = TParametrosEtiqueta*;

// How a column's value becomes text in a label: numbers in plain decimal notation (never exponent
// form) with at most 15 significant digits and this decimal separator, dates in this short date
// format followed by the time ("HH:mm:ss") when it is not midnight, texts unchanged, NULL empty.
// The label thread copies the process's formats (korva::app::FormatSettings) when the label is
// created, on the UI thread, and hands the copy to the worker.
struct FormatoValores {
    QChar separadorDecimal = u'.';
    QString dataCurta = QStringLiteral("dd/MM/yyyy");
    // The process's formats now (UI thread).
    static FormatoValores DoProcesso();
};

QString TextoNumero(double v, QChar separadorDecimal = u'.');
QString TextoDoValor(const QVariant& valor, const FormatoValores& formato);

// A template with the markers of one row filled: for each column in order, "<<" column ">>" when
// the text holds it exactly (case-sensitive) is replaced everywhere without regard to case by the
// value; then the same for "<<UNICODE " column ">>" with the value decoded from hexadecimal UTF-16.
// `colunas` are the names as the database reports them, `valores` the values as text.
QString PreencheEtiqueta(const QString& modelo, const QStringList& colunas, const QStringList& valores);

// What ImprimeLayout does with each filled label.
using EnviaEtiqueta = std::function<void(const QString& etiqueta)>;

struct OpcoesLayout {
    QString estacao;              // the workstation (empty: session::NomeEstacao())
    FormatoValores formato;
    EnviaEtiqueta envia;          // empty: EnviaImpressora(etiqueta, porta)
    bool marcaUso = true;         // stamp the layout's use after each label (MarcaUsoLayout)
};

// The named parameters of one print of a layout. Owns its records.
class TParametrosEtiquetaList {
public:
    TParametrosEtiquetaList() = default;
    ~TParametrosEtiquetaList() = default;
    TParametrosEtiquetaList(const TParametrosEtiquetaList&) = delete;
    TParametrosEtiquetaList& operator=(const TParametrosEtiquetaList&) = delete;

    // Takes ownership of the record; returns its index.
    int Add(PParametrosEtiqueta valor);
    int Add(const QString& nome, const QVariant& valor, TFieldType tipo);
    PParametrosEtiqueta Get(int indice) const;
    int Count() const { return int(itens_.size()); }
    // The first record whose name, upper-cased, equals the name upper-cased; nullptr without one.
    PParametrosEtiqueta GetParam(const QString& nomeParametro) const;

    // Prints the layout: every row of its SQL (or of `sqlFixa` when not blank) one label of the
    // template of the resolution ("1" 203 dpi, "2" 300 dpi, "3" 600 dpi; empty: the station's
    // RESOLUCAO_IMPRESSORA_ZEBRA, "1" without a row or with NULL) sent to the port, the layout's
    // use stamped after each. Runs on `db` (the caller's connection, with the session's company).
    // Every failure throws ErroEtiqueta (or db::DbError for an error of the layout's SQL) with
    // the operator's message; labels sent before a failure stay sent. Returns true.
    bool ImprimeLayout(db::Database& db, const QString& portaImpressora, const QString& sqlFixa,
                       const QString& resolucao, double idLayout, const OpcoesLayout& opcoes = {}) const;

private:
    std::vector<std::unique_ptr<TParametrosEtiqueta>> itens_;
};

// The template column of a resolution code; an unknown code gives "".
QString ColunaModelo(const QString& resolucao);

} // namespace labels
