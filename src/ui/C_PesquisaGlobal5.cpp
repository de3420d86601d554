/*
 * A lookup dialog, shared through PesquisaGlobal, that wraps a caller's SELECT as SELECT * FROM
 * (...) PESQUISA with marker lines for the filter and the sort. It shows the rows in a read-only
 * grid and, on OK, returns one column of the chosen row. Open builds and opens the query, builds
 * the model, configures the search panel and runs the dialog modally; an AoSair guard drops query,
 * model and column names on every way out. While the dialog is open, B_LocalizarClick rewrites the
 * lines between the markers and DBGrid1TitleClick re-sorts, and both reopen through reabre. ROWID
 * columns are hidden and cannot be searched.
 */
#include "C_PesquisaGlobal5.h"
#include "Dialogs.h"
#include "QueryModel.h"
#include "SqlOrder.h"

#include "app/Exceptions.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QVBoxLayout>

#include <stdexcept>

// This stays null until the library's load, or PesquisaGlobal, creates the instance.
TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5& PesquisaGlobal()
{
    // Inside the module the library's load made it; a screen running on its own (tests) gets one
    // that lives as long as the process.
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    return *F_PesquisaGlobal5;
}

namespace {

// The hourglass while the query runs, restored on every way out.
struct Ampulheta {
    // QApplication's override cursors stack, so each Ampulheta restores exactly the level it
    // pushed.
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
    Ampulheta(const Ampulheta&) = delete;
    Ampulheta& operator=(const Ampulheta&) = delete;
};

// A scope-exit guard whose destructor runs fn; the deduction guide lets it be built straight from
// a lambda.
template <class Fn>
struct AoSair {
    Fn fn;
    ~AoSair() { fn(); }
};
template <class Fn>
AoSair(Fn) -> AoSair<Fn>;

int ultimaLinhaCom(const QStringList& linhas, const QString& marca)
{
    // The search runs backwards because the markers are appended after the caller's lines; the
    // same text appearing inside the caller's SQL is therefore never the one found.
    for (int i = int(linhas.size()) - 1; i >= 0; --i) {
        if (linhas.at(i).contains(marca))
            return i;
    }
    return -1;
}

// Oracle-style ROWID columns are matched by name, in any letter case.
bool ehRowid(const QString& nome) { return nome.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0; }

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* owner) : TF_Global_Form5(owner)
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    resize(640, 440);

    B_OK = AdicionaBotao("B_OK", style()->standardIcon(QStyle::SP_DialogOkButton));
    B_Cancela = AdicionaBotao("B_Cancela", style()->standardIcon(QStyle::SP_DialogCancelButton));
    B_Localizar = AdicionaBotao("B_Localizar", style()->standardIcon(QStyle::SP_FileDialogContentsView));
    B_Tabela = AdicionaBotao("B_Tabela", style()->standardIcon(QStyle::SP_FileDialogListView));
    // Localizar stays disabled until Word_Search holds text.
    B_Localizar->setEnabled(false);
    B_Tabela->hide();

    auto* corpo = new QVBoxLayout(Corpo);
    corpo->setContentsMargins(4, 4, 4, 4);
    corpo->setSpacing(4);

    pnlPesquisa = new QFrame(Corpo);
    pnlPesquisa->setObjectName(QStringLiteral("pnlPesquisa"));
    pnlPesquisa->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* painel = new QHBoxLayout(pnlPesquisa);
    painel->setContentsMargins(4, 4, 4, 4);
    Word_Search = new QLineEdit(pnlPesquisa);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    ComboBox1 = new QComboBox(pnlPesquisa);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBox2 = new QComboBox(pnlPesquisa);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // Item i carries i as its data, and B_LocalizarClick casts that data to Operador. The i-th
    // text set in retranslateUi must therefore name the i-th Operador.
    for (int i = 0; i < 9; ++i)
        ComboBox2->addItem(QString(), i);
    rbMaiusculas = new QRadioButton(pnlPesquisa);
    rbMaiusculas->setObjectName(QStringLiteral("rbMaiusculas"));
    rbMaiusculas->setChecked(true);
    rbMinusculas = new QRadioButton(pnlPesquisa);
    rbMinusculas->setObjectName(QStringLiteral("rbMinusculas"));
    rbIdentico = new QRadioButton(pnlPesquisa);
    rbIdentico->setObjectName(QStringLiteral("rbIdentico"));
    painel->addWidget(Word_Search, 1);
    painel->addWidget(ComboBox1);
    painel->addWidget(ComboBox2);
    painel->addWidget(rbMaiusculas);
    painel->addWidget(rbMinusculas);
    painel->addWidget(rbIdentico);
    corpo->addWidget(pnlPesquisa);

    DBGrid1 = new QTableView(Corpo);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setShowGrid(true);
    DBGrid1->verticalHeader()->setVisible(true); // the row indicator
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    corpo->addWidget(DBGrid1, 1);

    auto acao = [this](const char* nome, QWidget* dono, const QList<QKeySequence>& teclas) {
        auto* a = new QAction(dono);
        a->setObjectName(QLatin1String(nome));
        a->setShortcuts(teclas);
        // With WidgetShortcut, F3, Enter and Esc act only while the grid has focus, and the search
        // field's Enter acts only in the field, so the two Enter actions never clash.
        a->setShortcutContext(Qt::WidgetShortcut);
        dono->addAction(a);
        return a;
    };
    Localizar1 = acao("Localizar1", DBGrid1, {QKeySequence(Qt::Key_F3)});
    OK1 = acao("OK1", DBGrid1, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Cancela1 = acao("Cancela1", DBGrid1, {QKeySequence(Qt::Key_Escape)});
    LocalizarTexto1 = acao("LocalizarTexto1", Word_Search, {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    DBGrid1->setContextMenuPolicy(Qt::ActionsContextMenu);
    Word_Search->setContextMenuPolicy(Qt::ActionsContextMenu);

    using korva::app::Slot;
    connect(B_OK, &QToolButton::clicked, this, Slot(this, &TF_PesquisaGlobal5::B_OKClick));
    connect(B_Cancela, &QToolButton::clicked, this, Slot(this, &TF_PesquisaGlobal5::B_CancelaClick));
    connect(B_Localizar, &QToolButton::clicked, this, Slot(this, &TF_PesquisaGlobal5::B_LocalizarClick));
    connect(OK1, &QAction::triggered, this, Slot(this, &TF_PesquisaGlobal5::B_OKClick));
    connect(Cancela1, &QAction::triggered, this, Slot(this, &TF_PesquisaGlobal5::B_CancelaClick));
    connect(Localizar1, &QAction::triggered, this, Slot(this, &TF_PesquisaGlobal5::B_LocalizarClick));
    connect(LocalizarTexto1, &QAction::triggered, this, Slot(this, [this] {
                B_LocalizarClick();
                // A search that finds exactly one row has already closed the dialog through
                // B_OKClick; otherwise focus moves to the grid, so the next Enter confirms.
                if (isVisible())
                    DBGrid1->setFocus();
            }));
    connect(DBGrid1, &QTableView::doubleClicked, this, Slot(this, &TF_PesquisaGlobal5::B_OKClick));
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            Slot(this, &TF_PesquisaGlobal5::DBGrid1TitleClick));
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString& texto) { B_Localizar->setEnabled(!texto.isEmpty()); });

    TF_PesquisaGlobal5::retranslateUi();
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5()
{
    // Members are destroyed before QWidget deletes the child grid, so the model is detached first
    // to keep the grid from holding a destroyed model.
    DBGrid1->setModel(nullptr);
}

void TF_PesquisaGlobal5::retranslateUi()
{
    TF_Global_Form5::retranslateUi();
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Localizar->setText(tr("&Localizar"));
    B_Localizar->setToolTip(tr("Localiza um registro"));
    B_Tabela->setText(tr("&Tabela"));
    rbMaiusculas->setText(tr("&Maiúsculas"));
    rbMinusculas->setText(tr("Mi&núsculas"));
    rbIdentico->setText(tr("&Idêntico"));
    // Nine texts, matching the nine items created in the constructor.
    const QString operadores[] = {tr("Iniciado"), tr("Finalizado"), tr("Contendo"), QStringLiteral("="),
                                  QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                                  QStringLiteral(">="), QStringLiteral("<>")};
    for (int i = 0; i < ComboBox2->count(); ++i)
        ComboBox2->setItemText(i, operadores[i]);
    Localizar1->setText(tr("&Localizar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    LocalizarTexto1->setText(tr("Localizar"));
}

QString TF_PesquisaGlobal5::LinhaFiltro(const QString& coluna, Operador operador, Caixa caixa)
{
    // Embedded double quotes are doubled so the name stays one quoted identifier: a"b becomes
    // "a""b". The column is cast to text with PostgreSQL's :: syntax, so every operator compares
    // text; for example, '10' < '9'.
    QString nome = coluna;
    nome.replace(u'"', QStringLiteral("\"\""));
    const QString texto = QStringLiteral("(\"") + nome + QStringLiteral("\")::text");
    const QString parametro = u':' + kParametro;
    QString c;
    QString v;
    switch (caixa) {
    case Maiusculas:
        c = QStringLiteral("upper(") + texto + u')';
        v = QStringLiteral("upper(") + parametro + u')';
        break;
    case Minusculas:
        c = QStringLiteral("lower(") + texto + u')';
        v = QStringLiteral("lower(") + parametro + u')';
        break;
    case Identico:
        c = texto;
        v = parametro;
        break;
    }
    QString predicado;
    switch (operador) {
    case Iniciado:
    case Finalizado:
    case Contendo:
        // No escape character: a backslash typed is a backslash, as the suite's server read it.
        predicado = QStringLiteral("LIKE ") + v + QStringLiteral(" ESCAPE ''");
        break;
    case Igual: predicado = QStringLiteral("= ") + v; break;
    case Menor: predicado = QStringLiteral("< ") + v; break;
    case MenorIgual: predicado = QStringLiteral("<= ") + v; break;
    case Maior: predicado = QStringLiteral("> ") + v; break;
    case MaiorIgual: predicado = QStringLiteral(">= ") + v; break;
    case Diferente: predicado = QStringLiteral("<> ") + v; break;
    }
    return QStringLiteral("WHERE ") + c + u' ' + predicado;
}

QString TF_PesquisaGlobal5::ValorFiltro(const QString& texto, Operador operador)
{
    // The typed text is trimmed, and % and _ typed by the operator keep their LIKE meaning.
    // Example: " ab " with Contendo gives %ab%; with Iniciado it gives ab%.
    const QString v = texto.trimmed();
    switch (operador) {
    case Iniciado: return v + u'%';
    case Finalizado: return u'%' + v;
    case Contendo: return u'%' + v + u'%';
    default: return v;
    }
}

TF_PesquisaGlobal5::Caixa TF_PesquisaGlobal5::caixa() const
{
    if (rbMinusculas->isChecked())
        return Minusculas;
    if (rbIdentico->isChecked())
        return Identico;
    return Maiusculas;
}

void TF_PesquisaGlobal5::ocultaRowid()
{
    // servidor_ is filled in field order, so index i matches grid column i.
    for (int i = 0; i < servidor_.size(); ++i)
        DBGrid1->setColumnHidden(i, ehRowid(servidor_.at(i)));
}

void TF_PesquisaGlobal5::reabre()
{
    // The previous rows go first: after an error the grid stays empty.
    query_->Close();
    // The model is refreshed after Close and before Open, so if Open throws the grid shows no
    // stale rows.
    model_->Atualiza();
    query_->Open();
    model_->Atualiza();
    ocultaRowid();
    if (model_->rowCount() > 0) {
        int coluna = 0;
        // The current cell goes to the first visible column, or to the last column if all the
        // earlier ones are hidden.
        while (coluna < model_->columnCount() - 1 && DBGrid1->isColumnHidden(coluna))
            ++coluna;
        DBGrid1->setCurrentIndex(model_->index(0, coluna));
        DBGrid1->selectRow(0);
    }
}

bool TF_PesquisaGlobal5::Open(const QString& sql, int resultColumn, QVariant& result, const QString& sortColumn,
                              TEstiloPesquisa style, int initialOperator, int initialColumn, const Parametros& params)
{
    // result is cleared first, so it is null on every false return and on every exception.
    result = QVariant();
    // The single shared instance cannot be opened while it is already showing.
    if (isVisible())
        throw std::runtime_error("A pesquisa já está aberta.");

    // The order matters: the grid lets go of the model before the model is destroyed, and the
    // model, built over *query_, goes before the query.
    AoSair fecha{[this] {
        DBGrid1->setModel(nullptr);
        model_.reset();
        query_.reset();
        servidor_.clear();
    }};

    // The caller's query wrapped, with the marker lines and the initial sort.
    query_ = std::make_unique<db::Query>(db::kDataBase);
    QStringList& linhas = query_->SQL();
    linhas.clear();
    linhas << QStringLiteral("SELECT * FROM (");
    QString consulta = sql;
    // Carriage returns are removed so CRLF text splits cleanly into lines.
    consulta.remove(u'\r');
    linhas << consulta.split(u'\n');
    // The filter line goes between kMarcaWhere and kMarcaOrderBy, and the initial ORDER BY goes
    // after the latter.
    linhas << QStringLiteral(") PESQUISA") << ui::kMarcaWhere << ui::kMarcaOrderBy;
    QString ordem = sortColumn.trimmed();
    if (!ordem.isEmpty()) {
        ordem.replace(u'"', QStringLiteral("\"\""));
        linhas << QStringLiteral("ORDER BY \"") + ordem + u'"';
    }
    // params binds the caller's own parameters before the first Open.
    if (params)
        params(*query_);
    {
        Ampulheta ampulheta;
        query_->Open();
    }
    // resultColumn is 1-based and can be checked only once the query is open; on this throw the
    // AoSair guard still clears everything.
    if (resultColumn < 1 || resultColumn > query_->FieldCount())
        throw std::runtime_error(QStringLiteral("A pesquisa não tem a coluna %1.").arg(resultColumn).toStdString());

    QList<ui::Coluna> colunas;
    for (int i = 0; i < query_->FieldCount(); ++i) {
        const db::Field& f = query_->Fields(i);
        // Server names go into the SQL for filtering and sorting; field names label the grid and
        // ComboBox1.
        servidor_ << f.ServerName();
        colunas << ui::Coluna(f.FieldName(), f.FieldName());
    }
    model_ = std::make_unique<ui::TQueryModel>(*query_, colunas);
    DBGrid1->setModel(model_.get());
    model_->Atualiza();
    ocultaRowid();
    if (model_->rowCount() > 0) {
        DBGrid1->setCurrentIndex(model_->index(0, 0));
        DBGrid1->selectRow(0);
    }

    // The search panel.
    estilo_ = style;
    const bool palavra = style == pgWordSearch;
    pnlPesquisa->setVisible(palavra);
    B_Localizar->setVisible(palavra);
    Localizar1->setEnabled(palavra);
    LocalizarTexto1->setEnabled(palavra);
    if (palavra) {
        ComboBox1->clear();
        for (int i = 0; i < query_->FieldCount(); ++i)
            ComboBox1->addItem(query_->Fields(i).FieldName(), servidor_.at(i));
        // initialColumn and initialOperator are 1-based and clamped: 0 selects the first entry,
        // and values past the end select the last. The column is chosen against the full field
        // list, before the ROWID entries are removed.
        ComboBox1->setCurrentIndex(qBound(0, initialColumn - 1, ComboBox1->count() - 1));
        for (int i = ComboBox1->count() - 1; i >= 0; --i) {
            if (ehRowid(ComboBox1->itemData(i).toString()))
                ComboBox1->removeItem(i);
        }
        ComboBox2->setCurrentIndex(qBound(0, initialOperator - 1, ComboBox2->count() - 1));
        B_Localizar->setEnabled(!Word_Search->text().isEmpty());
    }

    // 3-4. Shown modally; OK returns the result column of the chosen row.
    linhaEscolhida_ = -1;
    // Any result other than OK, or a query closed meanwhile, returns false.
    if (ui::ExecModal(*this) != ui::mrOk || !query_->Active())
        return false;
    if (linhaEscolhida_ < 0 || linhaEscolhida_ >= query_->RecordCount())
        return false;
    // linhaEscolhida_ is a 0-based grid row and RecNo is 1-based, so row 0 is record 1.
    query_->setRecNo(linhaEscolhida_ + 1);
    result = query_->Fields(resultColumn - 1).AsVariant();
    return true;
}

void TF_PesquisaGlobal5::showEvent(QShowEvent* event)
{
    TF_Global_Form5::showEvent(event);
    if (estilo_ == pgWordSearch) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::B_OKClick()
{
    // An empty grid leaves the row at -1, and Open then returns false. A grid without a current
    // cell picks the first row.
    linhaEscolhida_ = -1;
    if (model_ && model_->rowCount() > 0) {
        const QModelIndex atual = DBGrid1->currentIndex();
        linhaEscolhida_ = atual.isValid() ? atual.row() : 0;
    }
    done(ui::mrOk);
}

void TF_PesquisaGlobal5::B_CancelaClick() { done(ui::mrCancel); }

void TF_PesquisaGlobal5::B_LocalizarClick()
{
    if (estilo_ != pgWordSearch || !query_ || !model_)
        return;
    // The item data holds the server column name, so ROWID entries, already removed, can never be
    // chosen.
    const QString coluna = ComboBox1->currentData().toString();
    if (coluna.isEmpty())
        return;
    Ampulheta ampulheta;
    const auto operador = Operador(ComboBox2->currentData().toInt());

    // The filter line between the markers replaces the previous one; the sort line stays.
    QStringList& linhas = query_->SQL();
    const int where = ultimaLinhaCom(linhas, ui::kMarcaWhere);
    const int orderBy = ultimaLinhaCom(linhas, ui::kMarcaOrderBy);
    // Lines from the previous filter to the sort markers must exist in this order; without them,
    // nothing is changed.
    if (where < 0 || orderBy < where)
        throw std::logic_error("pesquisa sem as marcas de filtro e ordem");
    // Only the lines strictly between the markers are replaced. Example: with kMarcaWhere at k and
    // kMarcaOrderBy at k+1, nothing is erased and the filter goes in at k+1, ahead of the order
    // marker and any ORDER BY line.
    linhas.erase(linhas.begin() + where + 1, linhas.begin() + orderBy);
    linhas.insert(where + 1, LinhaFiltro(coluna, operador, caixa()));
    query_->ParamByName(kParametro).setString(ValorFiltro(Word_Search->text(), operador));
    reabre();

    // Exactly one match is chosen at once and closes the dialog.
    if (model_->rowCount() == 1)
        B_OKClick();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int coluna)
{
    // Clicks outside the known columns, or made while no query is open, are ignored.
    if (!query_ || !model_ || coluna < 0 || coluna >= servidor_.size())
        return;
    Ampulheta ampulheta;
    ui::OrdenaSQL(query_->SQL(), servidor_.at(coluna));
    reabre();
}
