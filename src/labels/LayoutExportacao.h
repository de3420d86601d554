#pragma once

#include "db/Database.h"
#include "db/Query.h"
#include "db/Sql.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// Export layouts printed after a weighing (KORVA_VEN.LAYOUT_EXP with its records and fields): a
// stored base SELECT, and fields that say how each printed line is composed. From the fields a
// second SELECT over the base one is built (MontaSQLLayout), whose columns are named after their
// record ("X" + the record's order); its values joined record by record are the label's lines.
// No widgets: the weighing confirmation runs it inside its transaction, on its connection.
namespace labels {

// A field of the layout, in print order (record order, then field order).
struct CampoLayout {
    int ordemRegistro = 0;  // ORDEM of the field's record: the column alias is "X" + this
    QString tipo;           // "V": a column of the base SELECT named by conteudo; else a constant
    QString formato;        // TO_CHAR pattern of a number or date column
    QVariant tamanho;       // width of a fixed-width record (null: none)
    QString conteudo;       // the column's name, or the constant text
    int fixo = 0;           // FIXO of the record: 1 = fixed width (values padded to tamanho)
    // The label thread's layouts also know these (the export layouts after a weighing do not):
    int eliminaEspacoVazio = 0; // ELIMINA_ESPACO_VAZIO: 1 = the value trimmed, never padded
    bool unicode = false;       // type "U": a column holding hexadecimal UTF-16 text; its alias
                                // is "X" + the record's order + "UNICODE"
};

// How a column of the base SELECT is written, by its type there.
enum class TipoColuna { Numero, DataHora, Texto };

// An SQL string literal with its inner quotes doubled; an empty text is NULL (as the suite's
// database stored it, so that no blanks are padded for it).
QString LiteralSql(const QString& texto);
// A quoted identifier with its inner double quotes doubled.
QString IdentificadorSql(const QString& nome);

// Appends the expression of one field to tempSQL: "SELECT " before the first, a line break and
// ", " before the others. A field trimmed by eliminaEspacoVazio is TRIM() of its unpadded
// expression. For a column, `colunaServidor` is its name as the server spells it and
// `tipoColuna` its type in the base SELECT.
void MontaSQLLayout(QString& tempSQL, const CampoLayout& campo, const QString& colunaServidor = {},
                    TipoColuna tipoColuna = TipoColuna::Texto);
// The label command: tempSQL over the base SELECT, or "SELECT NULL LINHA" when no field gave an
// expression.
QString ComandoLayout(const QString& tempSQL, const QString& sqlBase);

// The label's lines from the label command's rows: within a row, the values of consecutive columns
// of one record (a column's record is its name up to the first "_") are joined into one line;
// each line is trimmed; rows follow each other in order.
QStringList LinhasDoLayout(const QStringList& colunas, const QList<QStringList>& linhas);
// The bytes a printer receives: each line in UTF-8 followed by CR LF.
QByteArray TextoDasLinhas(const QStringList& linhas);

// A named parameter of the base SELECT (only those it declares are bound).
struct ParametroLayout {
    QString nome;
    db::ParamType tipo = db::ParamType::String;
    QVariant valor; // null = NULL
};

// Gives each parameter the query declares its type and value (the others are left alone).
void VinculaParametros(db::Query& q, const QList<ParametroLayout>& parametros);

// The expressions of a layout's fields: `campos` holds the rows of a fields query (ORDEM_REGISTRO,
// TIPO, FORMATO, TAMANHO, CONTEUDO, FIXO and, when it selects it, ELIMINA_ESPACO_VAZIO) and `base`
// is the open data command, whose columns' types decide the expressions. A field naming a column
// the data command lacks is an error. With `tiposDaEtiqueta` (the label thread's layouts) a field
// of type "U" is a column of hexadecimal UTF-16 text and a column that is neither a number, a date
// nor text gives no expression; the export layouts take "U" for a constant and any other column
// for text.
struct ExpressoesLayout {
    QString tempSQL;
    bool unicode = false; // a field of type "U" is among them
};
ExpressoesLayout ExpressoesDosCampos(db::Query& campos, db::Query& base, bool tiposDaEtiqueta);

// The label command's rows read: the column names and each row's values as text.
struct FormatoValores;
void LeLinhas(db::Query& etiqueta, const FormatoValores& formato, QStringList& colunas, QList<QStringList>& linhas);

// The label command of a layout, open: the data command `sqlDados` opened with the parameters it
// declares (its columns' types decide the expressions), the layout's fields read with `consultaCampos`
// (parameter id_layout_exp), and their expressions over the data command run with the same
// parameters. `unicode`, when given, tells whether a field of type "U" was among them. Errors of
// the database pass.
std::unique_ptr<db::Query> AbreComandoLayout(db::Database& db, const db::Sql& consultaCampos, double idLayout,
                                             const QString& sqlDados, const QList<ParametroLayout>& parametros,
                                             bool tiposDaEtiqueta, bool* unicode = nullptr);

// Runs the export layout on db and returns its lines: the base SELECT (the layout's SQL), the
// fields, the label command, opened with the same parameters. Errors of the database pass.
QStringList LinhasLayoutExportacao(db::Database& db, double idLayout, const QList<ParametroLayout>& parametros);
// Writes the lines to the printer port in one bounded write: TSPRN the printer's text device, any
// other port text a device, file or network printer (SaidaPorta.h). Throws ErroEtiqueta.
void EnviaLinhas(const QStringList& linhas, const QString& porta);

} // namespace labels
