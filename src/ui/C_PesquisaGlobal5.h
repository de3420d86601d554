#pragma once

#include "C_Form5.h"

#include "db/Query.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QTableView>
#include <QToolButton>
#include <QVariant>

#include <functional>
#include <memory>

namespace ui {
class TQueryModel;
}

// How the search dialog shows itself: the list alone, or the list with the search panel.
enum TEstiloPesquisa { pgSingle, pgWordSearch };

// The module's one search dialog ("Pesquisa "): every screen that lets the operator pick a code
// from a table (a product, a lot, a label of an order, a reason) opens it through Open() with a
// query whose columns are already labelled for display ("SELECT P.CODIGO_PRODUTO \"Código\", ...").
//
// The query runs wrapped, so that filter and sort are lines of their own:
//
//   SELECT * FROM (
//   <the caller's query>
//   ) PESQUISA
//   /* Clausula WHERE */
//   WHERE upper(("Descrição")::text) LIKE upper(:PESQUISA_TEXTO) ESCAPE ''
//   /* Clausula ORDER BY */
//   ORDER BY "Descrição"
//
// The operator's text is never part of the statement: it is the parameter PESQUISA_TEXTO (trimmed,
// with the % signs of the LIKE operators in its value). Every column filters as text, numbers and
// dates included; the column is written as a quoted identifier in the server's own spelling.
// "&Localizar" replaces the filter line (the sort line stays); a click on a column title replaces
// the sort line. A search that finds exactly one row chooses it at once. Errors of the statement
// go to the application's error handling and leave the dialog open with an empty grid.
class TF_PesquisaGlobal5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    // Operators of ComboBox2, in their order (Open takes the initial one 1-based).
    enum Operador { Iniciado, Finalizado, Contendo, Igual, Menor, MenorIgual, Maior, MaiorIgual, Diferente };
    // Binds the caller's own parameters of its query (values typed by the operator go this way).
    using Parametros = std::function<void(db::Query&)>;

    explicit TF_PesquisaGlobal5(QWidget* owner = nullptr);
    ~TF_PesquisaGlobal5() override;

    QToolButton* B_OK;        // "&OK"
    QToolButton* B_Cancela;   // "&Cancela"
    QToolButton* B_Localizar; // "&Localizar", enabled while Word_Search has text
    QToolButton* B_Tabela;    // "&Tabela", hidden
    QFrame* pnlPesquisa;      // the search panel (word-search mode)
    QLineEdit* Word_Search;
    QComboBox* ComboBox1;     // search column
    QComboBox* ComboBox2;     // operator
    QRadioButton* rbMaiusculas;
    QRadioButton* rbMinusculas;
    QRadioButton* rbIdentico;
    QTableView* DBGrid1;
    QAction* Localizar1;      // grid menu "&Localizar" (F3)
    QAction* OK1;             // grid menu "OK" (Enter)
    QAction* Cancela1;        // grid menu "Cancela" (Esc)
    QAction* LocalizarTexto1; // Word_Search menu "Localizar" (Enter): searches, then focuses the grid

    // Shows the query's rows and lets the operator choose one. resultColumn is the 1-based column
    // of the query whose value is returned; sortColumn (optional) is a column name of the query in
    // the server's spelling ("Descrição"); initialOperator and initialColumn are 1-based positions
    // of ComboBox2 and ComboBox1. True when a row was chosen, with its value in result; false, with
    // a null result, when the operator cancelled or there was no row. An error of the caller's
    // query raises before the dialog shows.
    bool Open(const QString& sql, int resultColumn, QVariant& result, const QString& sortColumn = QString(),
              TEstiloPesquisa style = pgWordSearch, int initialOperator = 1, int initialColumn = 1,
              const Parametros& params = {});

    void B_OKClick();
    void B_CancelaClick();
    void B_LocalizarClick();
    // Sorts by the grid column clicked (0-based, as the grid shows it).
    void DBGrid1TitleClick(int coluna);

    // State of the current search, for the screens' tests.
    TEstiloPesquisa estilo() const { return estilo_; }
    const db::Query* query() const { return query_.get(); }
    ui::TQueryModel* model() const { return model_.get(); }

    // The filter line for a column (server's spelling), an operator and a case option
    // (rbMaiusculas / rbMinusculas / rbIdentico), and the parameter value for a typed text.
    enum Caixa { Maiusculas, Minusculas, Identico };
    static QString LinhaFiltro(const QString& coluna, Operador operador, Caixa caixa);
    static QString ValorFiltro(const QString& texto, Operador operador);

    static inline const QString kParametro = QStringLiteral("PESQUISA_TEXTO");

protected:
    void retranslateUi() override;
    void showEvent(QShowEvent* event) override;

private:
    Caixa caixa() const;
    void reabre();
    void ocultaRowid();

    TEstiloPesquisa estilo_ = pgWordSearch;
    std::unique_ptr<db::Query> query_;
    std::unique_ptr<ui::TQueryModel> model_;
    QStringList servidor_; // server's name of each query column
    int linhaEscolhida_ = -1;
};

// The module's search dialog, created first when the library loads and freed first by LibExit.
extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

// The module's search dialog. Screens running without the library's load (their tests) get one
// created on first use.
TF_PesquisaGlobal5& PesquisaGlobal();
