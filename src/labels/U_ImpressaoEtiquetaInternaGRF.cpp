/*
 * Lets the user send GRF graphics files to the label printer's port.
 * TF_ImpressaoEtiquetaInternaGRF loads the packages and the used layouts on its first showing and
 * pre-marks the required packages; the user then marks packages and sets the port. Its Arquivos
 * button collects the files of the marked packages and opens
 * TF_ImpressaoEtiquetaInternaGRF_Enviar. That form sends each marked file, appends each returned
 * log line to Memo1 and counts lines starting with FALHA as failures. ModeloMarcavel is the grid
 * model both forms use: it shows a vector owned by the form by reference, with a check box in
 * column 0 bound to each row's selecionado.
 */
#include "U_ImpressaoEtiquetaInternaGRF.h"

#include "labels/EtiquetaZPL.h"
#include "labels/SaidaPorta.h"
#include "U_PortaImpressao.h"

#include "app/Exceptions.h"
#include "session/SessionRoutines.h"
#include "ui/Dialogs.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include <algorithm>

#include <functional>

using korva::app::Slot;
using labels::grf::Arquivo;
using labels::grf::Pacote;

namespace {

// A grid over a vector of rows whose first column is a check box.
template <class Linha>
class ModeloMarcavel : public QAbstractTableModel {
public:
    using Texto = std::function<QString(const Linha&, int coluna)>;
    // Holds a reference to the form's vector, so the vector must outlive the model, and any change
    // made outside setData needs atualiza before the view reads it again.
    ModeloMarcavel(std::vector<Linha>& linhas, QStringList titulos, Texto texto, QObject* parent)
        : QAbstractTableModel(parent), linhas_(linhas), titulos_(std::move(titulos)), texto_(std::move(texto)) {}

    int rowCount(const QModelIndex& = {}) const override { return int(linhas_.size()); }
    int columnCount(const QModelIndex& = {}) const override { return int(titulos_.size()); }
    // Column 0 carries only the check state, with no text. Other columns carry display text from
    // texto_, which receives the column number unchanged, so the first text column arrives as 1.
    QVariant data(const QModelIndex& i, int role) const override
    {
        const Linha& l = linhas_[size_t(i.row())];
        if (i.column() == 0)
            return role == Qt::CheckStateRole ? QVariant(l.selecionado ? Qt::Checked : Qt::Unchecked) : QVariant();
        return role == Qt::DisplayRole ? QVariant(texto_(l, i.column())) : QVariant();
    }
    // Only the check box is editable. The new state is written straight into the vector; ticking
    // row 2, for example, sets linhas_[2].selecionado to true.
    bool setData(const QModelIndex& i, const QVariant& v, int role) override
    {
        if (i.column() != 0 || role != Qt::CheckStateRole)
            return false;
        linhas_[size_t(i.row())].selecionado = v.toInt() == Qt::Checked;
        emit dataChanged(i, i);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        // ItemIsUserCheckable on column 0 alone is what lets a view toggle the box through
        // setData.
        return QAbstractTableModel::flags(i) | (i.column() == 0 ? Qt::ItemIsUserCheckable : Qt::NoItemFlags);
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        // value() gives an empty title for a section past the end of the list.
        return o == Qt::Horizontal && role == Qt::DisplayRole ? QVariant(titulos_.value(s)) : QVariant();
    }
    // An empty reset makes the views re-read the counts and every cell after the vector was
    // replaced or changed outside setData.
    void atualiza()
    {
        beginResetModel();
        endResetModel();
    }

private:
    std::vector<Linha>& linhas_;
    QStringList titulos_;
    Texto texto_;
};

// Gives all three grids the same look: whole-row selection, columns sized to their content with
// the last one stretched, and no row numbers.
QTableView* grade(QWidget* parent, const char* nome)
{
    auto* g = new QTableView(parent);
    g->setObjectName(QString::fromLatin1(nome));
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->hide();
    return g;
}

} // namespace

// Only builds the widgets and the models over still-empty vectors; the data is read in the first
// showEvent.
TF_ImpressaoEtiquetaInternaGRF::TF_ImpressaoEtiquetaInternaGRF(db::Database& db, QWidget* owner, const QString& pasta)
    : TF_Single_Form5(owner), db_(db), pasta_(pasta)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaInternaGRF"));
    resize(640, 420);
    // "&Arquivos", "&Porta", "&Sair" side by side from the left
    B_Arquivos = AdicionaBotao("B_Arquivos", style()->standardIcon(QStyle::SP_FileDialogDetailedView), B_Sair);
    B_Porta = AdicionaBotao("B_Porta", style()->standardIcon(QStyle::SP_DriveNetIcon), B_Sair);

    auto* layout = new QVBoxLayout(Corpo);
    PageControl1 = new QTabWidget(Corpo);
    auto* pacotes = new QWidget;
    auto* lp = new QHBoxLayout(pacotes);
    GridPacotes = grade(pacotes, "GridPacotes");
    lp->addWidget(GridPacotes, 1);
    auto* lb = new QVBoxLayout;
    B_MarcaTodos = new QPushButton(pacotes);
    B_DesmarcaTodos = new QPushButton(pacotes);
    B_Inverte = new QPushButton(pacotes);
    lb->addWidget(B_MarcaTodos);
    lb->addWidget(B_DesmarcaTodos);
    lb->addWidget(B_Inverte);
    lb->addStretch();
    lp->addLayout(lb);
    auto* layoutsTab = new QWidget;
    auto* ll = new QVBoxLayout(layoutsTab);
    GridLayouts = grade(layoutsTab, "GridLayouts");
    ll->addWidget(GridLayouts);
    PageControl1->addTab(pacotes, QString());
    PageControl1->addTab(layoutsTab, QString());
    layout->addWidget(PageControl1);

    // The packages grid shows the check box, the id as number text and the description.
    modeloPacotes_ = new ModeloMarcavel<Pacote>(
        pacotes_, {QString(), tr("ID"), tr("Descrição")},
        [](const Pacote& p, int c) { return c == 1 ? labels::TextoNumero(p.id) : p.descricao; }, this);
    GridPacotes->setModel(modeloPacotes_);
    modeloLayouts_ = new ModeloMarcavel<Pacote>(
        layouts_, {QString(), tr("Layout"), tr("Descrição")},
        [](const Pacote& l, int c) { return c == 1 ? labels::TextoNumero(l.id) : l.descricao; }, this);
    GridLayouts->setModel(modeloLayouts_);
    // Layouts are shown for reference only, so their check column is hidden.
    GridLayouts->hideColumn(0);

    connect(B_Arquivos, &QToolButton::clicked, this, Slot(this, &TF_ImpressaoEtiquetaInternaGRF::B_ArquivosClick));
    connect(B_Porta, &QToolButton::clicked, this, Slot(this, &TF_ImpressaoEtiquetaInternaGRF::B_PortaClick));
    connect(B_MarcaTodos, &QPushButton::clicked, this, Slot(this, [this] { marca(1); }));
    connect(B_DesmarcaTodos, &QPushButton::clicked, this, Slot(this, [this] { marca(0); }));
    connect(B_Inverte, &QPushButton::clicked, this, Slot(this, [this] { marca(2); }));
    retranslateUi();
}

TF_ImpressaoEtiquetaInternaGRF::~TF_ImpressaoEtiquetaInternaGRF() = default;

void TF_ImpressaoEtiquetaInternaGRF::showEvent(QShowEvent* event)
{
    TF_Single_Form5::showEvent(event);
    // aberto_ makes the load run once, so the marks survive the form being hidden and shown again.
    if (aberto_)
        return;
    aberto_ = true;
    korva::app::Guarded(this, [this] {
        // Packages are loaded before PreMarca marks those that PacotesExigidos lists, and both
        // models are reset only after their vectors are filled.
        pacotes_ = labels::grf::Pacotes(db_);
        layouts_.clear();
        for (const auto& [id, descricao] : labels::grf::LayoutsUtilizados(db_))
            layouts_.push_back({false, id, descricao});
        labels::grf::PreMarca(pacotes_, labels::grf::PacotesExigidos(db_));
        static_cast<ModeloMarcavel<Pacote>*>(modeloPacotes_)->atualiza();
        static_cast<ModeloMarcavel<Pacote>*>(modeloLayouts_)->atualiza();
        // Files can be requested only when at least one package exists.
        B_Arquivos->setEnabled(!pacotes_.empty());
        PageControl1->setCurrentIndex(0);
        if (!pacotes_.empty())
            GridPacotes->setCurrentIndex(modeloPacotes_->index(0, 1));
    });
}

void TF_ImpressaoEtiquetaInternaGRF::marca(int modo)
{
    for (Pacote& p : pacotes_)
        p.selecionado = modo == 2 ? !p.selecionado : modo == 1;
    static_cast<ModeloMarcavel<Pacote>*>(modeloPacotes_)->atualiza();
}

void TF_ImpressaoEtiquetaInternaGRF::B_PortaClick()
{
    TF_PortaImpressao porta(this, pasta_);
    ui::ExecModal(porta);
}

void TF_ImpressaoEtiquetaInternaGRF::B_ArquivosClick()
{
    // Scratch list 1 is cleared each time before the files are collected.
    session::LimpaClausulaIn(1, db_);
    // The port is read from the settings in pasta_; an empty port stops here, before any file is
    // listed.
    const QString porta = labels::LePortaGrf(pasta_);
    if (porta.isEmpty()) {
        ui::ShowError(QStringLiteral("A porta de impressão não foi selecionada!"));
        return;
    }
    // Files come only from the packages marked in pacotes_; if none are found, a warning is shown.
    std::vector<Arquivo> arquivos = labels::grf::ArquivosDosPacotes(db_, pacotes_);
    if (arquivos.empty()) {
        ui::ShowWarning(QStringLiteral("É Necessário selecionar ao menos um pacote com arquivo!"));
        return;
    }
    // The file list is moved into the send form, which owns it from here on.
    TF_ImpressaoEtiquetaInternaGRF_Enviar enviar(db_, std::move(arquivos), porta, this);
    ui::ExecModal(enviar);
}

void TF_ImpressaoEtiquetaInternaGRF::B_SairClick()
{
    // Scratch list 99 is cleared before the base form closes.
    session::LimpaClausulaIn(99, db_);
    TF_Single_Form5::B_SairClick();
}

void TF_ImpressaoEtiquetaInternaGRF::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Selecionar Pacotes GRF"));
    B_Arquivos->setText(tr("&Arquivos"));
    B_Porta->setText(tr("&Porta"));
    PageControl1->setTabText(0, tr("Pacotes"));
    PageControl1->setTabText(1, tr("Layouts Utilizados"));
    B_MarcaTodos->setText(tr("Marcar todos"));
    B_DesmarcaTodos->setText(tr("Desmarcar todos"));
    B_Inverte->setText(tr("Inverter"));
}

TF_ImpressaoEtiquetaInternaGRF_Enviar::TF_ImpressaoEtiquetaInternaGRF_Enviar(db::Database& db, std::vector<Arquivo> arquivos,
                                                                             const QString& porta, QWidget* owner,
                                                                             const QString& estacao)
    : TF_Single_Form5(owner), db_(db), arquivos_(std::move(arquivos)), porta_(porta),
      estacao_(estacao.isEmpty() ? session::NomeEstacao() : estacao)
{
    setObjectName(QStringLiteral("F_ImpressaoEtiquetaInternaGRF_Enviar"));
    resize(720, 460);
    B_Enviar = AdicionaBotao("B_Enviar", style()->standardIcon(QStyle::SP_ArrowRight), B_Sair);
    auto* layout = new QVBoxLayout(Corpo);
    GridArquivos = grade(Corpo, "GridArquivos");
    Memo1 = new QPlainTextEdit(Corpo);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    layout->addWidget(GridArquivos, 3);
    layout->addWidget(Memo1, 1);
    modelo_ = new ModeloMarcavel<Arquivo>(
        arquivos_, {QString(), tr("Arquivo GRF"), tr("ID"), tr("Pacote"), tr("Status")},
        [](const Arquivo& a, int c) {
            switch (c) {
            case 1: return a.nome;
            case 2: return labels::TextoNumero(a.id);
            case 3: return a.pacote;
            // Column 4, and any later column, shows the trimmed status.
            default: return a.status.trimmed();
            }
        },
        this);
    GridArquivos->setModel(modelo_);
    connect(B_Enviar, &QToolButton::clicked, this, Slot(this, &TF_ImpressaoEtiquetaInternaGRF_Enviar::B_EnviarClick));
    retranslateUi();
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::B_EnviarClick()
{
    Memo1->clear();
    // Nothing is sent unless at least one file is marked.
    if (std::none_of(arquivos_.begin(), arquivos_.end(), [](const Arquivo& a) { return a.selecionado; })) {
        ui::ShowWarning(QStringLiteral("É Necessário selecionar ao menos um arquivo!"));
        return;
    }
    // One RegistroEnvios is shared by every send of this click.
    labels::grf::RegistroEnvios registro(db_);
    int falhas = 0;
    for (Arquivo& a : arquivos_) {
        if (!a.selecionado)
            continue;
        if (porta_.toUpper() == u"GENERIC")
            ui::ShowError(QStringLiteral("Porta inválida! (") + porta_ + QStringLiteral(")"));
        // EnviaArquivo returns the log line for the file. A line starting with FALHA counts as a
        // failure; for example, three files with one FALHA line end with the failure warning.
        const QString log = labels::grf::EnviaArquivo(db_, registro, a, porta_, estacao_);
        Memo1->appendPlainText(log);
        if (log.startsWith(QStringLiteral("FALHA")))
            ++falhas;
        // Reset after each file, so its updated status shows as the loop goes on.
        static_cast<ModeloMarcavel<Arquivo>*>(modelo_)->atualiza();
    }
    // Row 0 becomes current after the run whenever the list has files.
    if (!arquivos_.empty())
        GridArquivos->setCurrentIndex(modelo_->index(0, 1));
    if (falhas > 0)
        ui::ShowWarning(QStringLiteral("Procedimento de Envio concluído com falhas, verifique e tente novamente!"));
    else
        ui::ShowInformation(QStringLiteral("Procedimento de Envio concluído!"));
}

void TF_ImpressaoEtiquetaInternaGRF_Enviar::retranslateUi()
{
    TF_Single_Form5::retranslateUi();
    setWindowTitle(tr("Selecionar Arquivos"));
    B_Enviar->setText(tr("&Enviar"));
}

namespace labels {

void MostraPacotesGRF(db::Database& db, QWidget* owner, const QString& pasta)
{
    TF_ImpressaoEtiquetaInternaGRF form(db, owner, pasta);
    ui::ExecModal(form);
}

} // namespace labels
