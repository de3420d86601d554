/*
 * Runs the stop screen, a frameless, stay-on-top dialog shown maximised while a station is
 * stopped. gerenciarParada sets up the BancoParadas connection, the application-wide activity
 * watch and the idle timer, and shows again any stop left open. A stop opens from
 * ativaParadaProducao (starting at the server's time now) or from the idle timer (starting
 * backdated by the idle interval). Either way AbreParada looks up the active order, inserts the
 * stop and runs the form modally. FormShow fills the texts, the category and reason grids and the
 * clock. Closing requires a category and a reason, and FormCloseQuery writes the end and the
 * reason before the form may close.
 */
#include "U_ControleParadaProducao.h"

#include "paradas/Atividade.h"

#include "app/Exceptions.h"
#include "session/SessionRoutines.h"
#include "ui/Dialogs.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the stop service to the form it owns; it turns null by itself when that form is
// destroyed.
QPointer<TF_ControleParadaProducao> F_ControleParadaProducao;

namespace {

const QColor kVermelho(236, 0, 0);
const QColor kVermelhoEscuro(140, 0, 0);
const QColor kTile(255, 206, 206);
const QColor kTileEscolhido(Qt::yellow);
const QColor kAreaDeTrabalho(171, 171, 171); // the desktop's application-workspace grey

const QString kSemOrdem = QStringLiteral("ATENÇÃO! Não existe Ordem de Produção Ativa.");
const QString kErroInsercao = QStringLiteral("Erro na inserção da Parada!");
const QString kMotivoObrigatorio = QStringLiteral("ATENÇÃO! É obrigatório informar o motivo da parada!");
const QString kErroGravacao = QStringLiteral("Erro ao gravar o motivo da parada!");
const QString kConfirmaLogoff = QStringLiteral("Confirma o Logoff da Aplicação?");

// Sets Window, Base and Button colours alike, so frames, scroll areas, labels and tool buttons all
// take the same colours; without autofill the background would not be painted.
void cores(QWidget* w, const QColor& fundo, const QColor& texto)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, fundo);
    p.setColor(QPalette::Base, fundo);
    p.setColor(QPalette::WindowText, texto);
    p.setColor(QPalette::ButtonText, texto);
    p.setColor(QPalette::Button, fundo);
    w->setPalette(p);
}

// Starts from the widget's own font, so only the size and the weight change.
QFont fonte(const QWidget* w, int pontos, bool negrito = true)
{
    QFont f = w->font();
    f.setPointSize(pontos);
    f.setBold(negrito);
    return f;
}

// Only the text colour is set; the background stays the parent's.
QLabel* rotulo(QWidget* parent, const char* nome, int pontos, const QColor& cor, bool negrito)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(nome));
    l->setFont(fonte(l, pontos, negrito));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, cor);
    l->setPalette(p);
    return l;
}

} // namespace

namespace paradas {

// ---- tiles ----

TTileParada::TTileParada(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setAutoFillBackground(true);
    setMargin(4);
    setCursor(Qt::PointingHandCursor);
}

// Emits only when the left button is released inside the tile, so pressing and then dragging off
// the tile chooses nothing.
void TTileParada::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicado();
}

TGradeParadas::TGradeParadas(const char* nomeTile, int colunas, QSize tamanhoTile, QWidget* parent)
    : QScrollArea(parent), nomeTile_(nomeTile), colunas_(colunas), tamanhoTile_(tamanhoTile)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    conteudo_ = new QWidget(this);
    cores(conteudo_, kVermelhoEscuro, Qt::white);
    grade_ = new QGridLayout(conteudo_);
    grade_->setContentsMargins(2, 2, 2, 2);
    grade_->setSpacing(2);
    grade_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    setWidget(conteudo_);
    cores(this, kVermelhoEscuro, Qt::white);
    cores(viewport(), kVermelhoEscuro, Qt::white);
    // five rows in sight
    const int largura = colunas_ * (tamanhoTile_.width() + 2) + 2 + verticalScrollBar()->sizeHint().width();
    // With three columns of 198-wide tiles this gives 3 × 200 + 2 = 602 plus the scroll bar, which
    // stays reserved even when not needed.
    setFixedWidth(largura);
    // With 82-high tiles this gives 5 × 84 + 2 = 422 pixels.
    setFixedHeight(5 * (tamanhoTile_.height() + 2) + 2);
}

void TGradeParadas::setItens(const QList<ItemParada>& itens)
{
    // Old tiles are deleted and the selection and flash are reset, so indices from before a refill
    // never point into the new list.
    qDeleteAll(tiles_);
    tiles_.clear();
    itens_ = itens;
    selecionado_ = -1;
    piscando_ = -1;
    for (int i = 0; i < itens_.size(); ++i) {
        auto* t = new TTileParada(conteudo_);
        t->setObjectName(QLatin1String(nomeTile_));
        t->setFixedSize(tamanhoTile_);
        t->setFont(fonte(t, 12));
        t->setText(itens_[i].descricao);
        // The captured i is the position in itens_, so tileClicado reports an index and the
        // receiver looks up the id.
        connect(t, &TTileParada::clicado, this, [this, i] { emit tileClicado(i); });
        // Tiles fill row by row: with three columns, item 4 lands in row 1, column 1.
        grade_->addWidget(t, i / colunas_, i % colunas_);
        tiles_.append(t);
    }
    pinta();
}

void TGradeParadas::setSelecionado(int indice)
{
    // Any index outside the tiles clears the selection (-1).
    selecionado_ = indice >= 0 && indice < tiles_.size() ? indice : -1;
    pinta();
}

void TGradeParadas::pisca(int indice)
{
    if (indice < 0 || indice >= tiles_.size())
        return;
    piscando_ = indice;
    pinta();
    // The tile is the timer's context, so the callback is dropped if setItens deletes the tile
    // first; the index check leaves a newer flash on another tile untouched.
    QTimer::singleShot(kPiscaMs, tiles_[indice], [this, indice] {
        if (piscando_ == indice) {
            piscando_ = -1;
            pinta();
        }
    });
}

void TGradeParadas::pinta()
{
    for (int i = 0; i < tiles_.size(); ++i) {
        // A flash takes precedence over the selection colour while it lasts.
        const QColor fundo = i == piscando_ ? kAreaDeTrabalho : i == selecionado_ ? kTileEscolhido : kTile;
        cores(tiles_[i], fundo, kVermelhoEscuro);
        // repaint paints at once instead of waiting for the next event-loop pass.
        tiles_[i]->repaint();
    }
}

} // namespace paradas

// ---- the form ----

TF_ControleParadaProducao::TF_ControleParadaProducao(QWidget* owner) : ui::TForm(owner)
{
    setObjectName(QStringLiteral("F_ControleParadaProducao"));
    // Frameless and always on top, so the stop covers the station's screens until it is answered.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    cores(this, kVermelho, Qt::white);
    // By default a logoff ends this process; setTerminador can replace this.
    terminador_ = paradas::EncerraProcesso;

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(6);

    // ---- tool bar ----
    pnlToolBar = new QFrame(this);
    pnlToolBar->setObjectName(QStringLiteral("pnlToolBar"));
    cores(pnlToolBar, kVermelhoEscuro, Qt::white);
    auto* barra = new QHBoxLayout(pnlToolBar);
    barra->setContentsMargins(4, 2, 4, 2);
    B_Logoff = CriaBotao(pnlToolBar, "B_Logoff", style()->standardIcon(QStyle::SP_DialogCancelButton));
    SpeedButton1 = CriaBotao(pnlToolBar, "SpeedButton1", style()->standardIcon(QStyle::SP_ArrowBack));
    for (QToolButton* b : {B_Logoff, SpeedButton1}) {
        cores(b, kVermelhoEscuro, Qt::white);
        b->setFont(fonte(b, 10));
        barra->addWidget(b);
    }
    barra->addStretch(1);
    layout->addWidget(pnlToolBar);

    // ---- the stop ----
    lblTitulo = rotulo(this, "lblTitulo", 22, Qt::white, true);
    lblTitulo->setAlignment(Qt::AlignCenter);
    layout->addWidget(lblTitulo);

    auto* dados = new QGridLayout;
    dados->setContentsMargins(24, 0, 24, 0);
    dados->setHorizontalSpacing(10);
    dados->setVerticalSpacing(4);
    lblOperador = rotulo(this, "lblOperador", 13, Qt::white, false);
    DBTextOperador = rotulo(this, "DBTextOperador", 13, Qt::white, true);
    lblEstacao = rotulo(this, "lblEstacao", 13, Qt::white, false);
    DBTextEstacao = rotulo(this, "DBTextEstacao", 13, Qt::white, true);
    lblLinha = rotulo(this, "lblLinha", 13, Qt::white, false);
    DBTextLinha = rotulo(this, "DBTextLinha", 13, Qt::white, true);
    lblParadoDesde = rotulo(this, "lblParadoDesde", 13, Qt::white, false);
    DBTextParadoDesde = rotulo(this, "DBTextParadoDesde", 13, Qt::white, true);
    // a line's or a station's name of up to 60 letters wraps rather than widening the form
    for (QLabel* texto : {DBTextOperador, DBTextEstacao, DBTextLinha})
        texto->setWordWrap(true);
    dados->addWidget(lblOperador, 0, 0, Qt::AlignRight);
    dados->addWidget(DBTextOperador, 0, 1);
    dados->addWidget(lblEstacao, 0, 2, Qt::AlignRight);
    dados->addWidget(DBTextEstacao, 0, 3);
    dados->addWidget(lblLinha, 1, 0, Qt::AlignRight);
    dados->addWidget(DBTextLinha, 1, 1);
    dados->addWidget(lblParadoDesde, 1, 2, Qt::AlignRight);
    dados->addWidget(DBTextParadoDesde, 1, 3);
    dados->setColumnStretch(1, 1);
    dados->setColumnStretch(3, 1);
    layout->addLayout(dados);

    lblCronometro = rotulo(this, "lblCronometro", 40, Qt::yellow, true);
    lblCronometro->setAlignment(Qt::AlignCenter);
    lblCronometro->setText(QStringLiteral("00:00:00"));
    layout->addWidget(lblCronometro);

    // ---- categories and reasons ----
    DBCtrlGrid1 = new paradas::TGradeParadas("lblDescricaoCategoriaParada", 1, QSize(196, 82), this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    DBCtrlGrid2 = new paradas::TGradeParadas("lblDescricaoMotivo", 3, QSize(198, 82), this);
    DBCtrlGrid2->setObjectName(QStringLiteral("DBCtrlGrid2"));
    pnlGrades = new QFrame(this);
    pnlGrades->setObjectName(QStringLiteral("pnlGrades"));
    cores(pnlGrades, kVermelhoEscuro, Qt::white);
    auto* grades = new QHBoxLayout(pnlGrades);
    grades->setContentsMargins(8, 8, 8, 8);
    grades->setSpacing(16);
    grades->addStretch(1);
    grades->addWidget(DBCtrlGrid1, 0, Qt::AlignTop);
    grades->addWidget(DBCtrlGrid2, 0, Qt::AlignTop);
    grades->addStretch(1);
    layout->addWidget(pnlGrades);
    layout->addStretch(1);

    // ---- timers ----
    TimerOcioso = new QTimer(this);
    TimerOcioso->setObjectName(QStringLiteral("TimerOcioso"));
    // Single shot: each sign of activity restarts it, so it fires only after a whole interval
    // without any.
    TimerOcioso->setSingleShot(true);
    // Holds until Q_ParametrosAfterOpen applies the company's value or an injected one.
    TimerOcioso->setInterval(30000);
    cronoTimer = new QTimer(this);
    cronoTimer->setObjectName(QStringLiteral("cronoTimer"));
    cronoTimer->setInterval(1000);

    using korva::app::Slot;
    using Tela = TF_ControleParadaProducao;
    connect(B_Logoff, &QToolButton::clicked, this, Slot(this, &Tela::B_LogoffClick));
    // close() on a visible dialog goes through done, so going back also requires a category and a
    // reason.
    connect(SpeedButton1, &QToolButton::clicked, this, Slot(this, [this] { close(); }));
    connect(DBCtrlGrid1, &paradas::TGradeParadas::tileClicado, this, Slot(this, &Tela::lblDescricaoCategoriaParadaClick));
    connect(DBCtrlGrid2, &paradas::TGradeParadas::tileClicado, this, Slot(this, &Tela::lblDescricaoMotivoClick));
    connect(TimerOcioso, &QTimer::timeout, this, Slot(this, &Tela::TimerOciosoTimer));
    connect(cronoTimer, &QTimer::timeout, this, Slot(this, &Tela::cronoTimerTimer));

    TF_ControleParadaProducao::retranslateUi();
}

TF_ControleParadaProducao::~TF_ControleParadaProducao()
{
    // the activity watch ends with the form
    filtro_.reset();
}

void TF_ControleParadaProducao::retranslateUi()
{
    ui::TForm::retranslateUi();
    setWindowTitle(tr("Controle Parada Produção"));
    B_Logoff->setText(tr("&Logoff"));
    SpeedButton1->setText(tr("&Voltar"));
    lblTitulo->setText(tr("Estação de Trabalho Parada"));
    lblOperador->setText(tr("Operador"));
    lblEstacao->setText(tr("Estação de Trabalho"));
    lblLinha->setText(tr("Linha de Produção"));
    lblParadoDesde->setText(tr("Parado desde"));
}

// The title's text, the dialog's main message.
QString TF_ControleParadaProducao::textoDialogo() const { return lblTitulo->text(); }

void TF_ControleParadaProducao::setIntervaloOcioso(std::optional<int> ms)
{
    // A set value overrides the company's idle time, and nullopt returns to it; the last value
    // read is applied again at once.
    intervaloInjetado_ = ms;
    Q_ParametrosAfterOpen(tempoOcioso_);
}

void TF_ControleParadaProducao::setTerminador(paradas::Terminador terminador)
{
    // An empty function falls back to ending this process.
    terminador_ = terminador ? std::move(terminador) : paradas::Terminador(paradas::EncerraProcesso);
}

// ---- set-up ----

void TF_ControleParadaProducao::Prepara()
{
    nomeTerminal = session::NomeEstacao().trimmed();
    // The stop connection is made once, twin of the database named db::kDataBase; the idle time is
    // read again on each call.
    if (!banco_)
        banco_ = std::make_unique<paradas::BancoParadas>(db::Database::byName(db::kDataBase));
    tempoOcioso_ = banco_->TempoOcioso();
    Q_ParametrosAfterOpen(tempoOcioso_);
}

void TF_ControleParadaProducao::Q_ParametrosAfterOpen(const QVariant& tempoOcioso)
{
    TimerOcioso->setInterval(intervaloInjetado_ ? *intervaloInjetado_ : paradas::IntervaloOciosoMs(tempoOcioso));
}

void TF_ControleParadaProducao::gerenciarParada(paradas::TPrograma programa, double linha)
{
    programaAtivo = programa;
    vIdLinhaProducaoAtiva = linha;
    Prepara();
    // The station's oldest stop still open, if any.
    parada_ = banco_->ParadaAberta(nomeTerminal);
    // from now on the station's activity is watched in the whole application
    if (!filtro_)
        filtro_ = std::make_unique<paradas::FiltroAtividade>([this] { Atividade(); });
    TimerOcioso->start();
    if (parada_) {
        // a stop left open (a logoff): the session's user takes it over, and it is shown again
        parada_->operador = banco_->UsuarioBanco();
        // Writes only the new operator; the end and the reason stay null, so the stop remains
        // open.
        banco_->GravaParada(*parada_, QVariant(), QVariant());
        // The clock counts from the stored start, not from now.
        dataInicial = parada_->inicio;
        MostraParada();
    }
}

void TF_ControleParadaProducao::atualizaLinhaProducao(double linha)
{
    vIdLinhaProducaoAtiva = linha;
    // Before gerenciarParada has set up the watch, a change of line does not start the idle count.
    if (filtro_)
        TimerOcioso->start(); // a change of line is the operator at work
}

void TF_ControleParadaProducao::setIdTabelaPCP(double id) { vIdTabelaPCP = id; }

void TF_ControleParadaProducao::ativaParadaProducao()
{
    // A stop is already on show, so the stop button does nothing.
    if (isVisible())
        return;
    if (!banco_)
        Prepara();
    // A stop asked for by the operator starts at the server's time now, with no backdating.
    dataInicial = banco_->DataHoraServidor();
    // Only the opener for the active program opens a stop; the operator's request warns when there
    // is no order.
    if (programaAtivo == paradas::TPrograma::EntradaProducao)
        AbreParadaEntradaProducao(true);
    else
        AbreParadaSaidaProducao(true);
}

// ---- idleness ----

void TF_ControleParadaProducao::Atividade()
{
    // the idle time counts again from now
    TimerOcioso->start();
}

void TF_ControleParadaProducao::TimerOciosoTimer()
{
    if (isVisible() || !banco_)
        return; // a stop is on show already; the next activity or its closing starts the count
    // the station stood still since the idle time began
    dataInicial = paradas::InicioPorOciosidade(banco_->DataHoraServidor(), TimerOcioso->interval());
    // Both are called, but each checks programaAtivo, so at most one opens a stop, and neither
    // warns since nobody asked.
    AbreParadaEntradaProducao(false);
    AbreParadaSaidaProducao(false);
    // still idle (no order, or the stop closed): look again after another idle time
    if (!TimerOcioso->isActive())
        TimerOcioso->start();
}

// ---- opening a stop ----

bool TF_ControleParadaProducao::AbreParadaEntradaProducao(bool avisa)
{
    return programaAtivo == paradas::TPrograma::EntradaProducao && AbreParada(avisa);
}

bool TF_ControleParadaProducao::AbreParadaSaidaProducao(bool avisa)
{
    return programaAtivo == paradas::TPrograma::SaidaProducao && AbreParada(avisa);
}

bool TF_ControleParadaProducao::AbreParada(bool avisa)
{
    // Passing a planning table of 0 lets any open table the station weighed on today count as the
    // order.
    const std::optional<paradas::OrdemAtiva> ordem =
        banco_->PesquisaOPAtiva(programaAtivo, nomeTerminal, vIdLinhaProducaoAtiva, vIdTabelaPCP);
    if (!ordem) {
        // Only a request from the operator warns; an idle check fails silently.
        if (avisa)
            ui::ShowWarning(kSemOrdem);
        return false;
    }
    try {
        // When the insert throws, parada_ keeps its earlier value and no form is shown.
        parada_ = banco_->InsereParada(programaAtivo, nomeTerminal, *ordem, dataInicial);
    } catch (const std::exception&) {
        ui::ShowWarning(kErroInsercao);
        return false;
    }
    MostraParada();
    return true;
}

void TF_ControleParadaProducao::MostraParada()
{
    // the whole screen, with or without a window manager to maximise it
    QScreen* tela = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    // Without a screen the geometry stays as it is and only the maximised state applies.
    if (tela)
        setGeometry(tela->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    ui::ExecModal(*this);
    // The idle count starts again only after ui::ExecModal returns.
    TimerOcioso->start();
}

// ---- the form on show ----

void TF_ControleParadaProducao::showEvent(QShowEvent* event)
{
    // maximised: no centring
    QDialog::showEvent(event);
    // Only shows the program asks for fill the form, not those the window system reports on its
    // own.
    if (!event->spontaneous())
        FormShow();
}

void TF_ControleParadaProducao::FormShow()
{
    if (!banco_ || !parada_)
        return;
    // Choices start empty on each show, so a category and a reason must be chosen every time.
    vUltimaCategoriaParadaSelecionada = 0;
    vUltimoMotivoParadaSelecioado = 0;
    DBTextOperador->setText(parada_->operador);
    DBTextEstacao->setText(parada_->descricaoEstacao);
    DBTextLinha->setText(parada_->descricaoLinha);
    DBTextParadoDesde->setText(parada_->inicio.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));

    DBCtrlGrid1->setItens(banco_->Categorias());
    // Before any choice, the first category's reasons are shown.
    Q_CategoriaParadaAfterScroll();

    // the clock: the server's time once, then the seconds that pass here
    segundosNaAbertura_ = dataInicial.secsTo(banco_->DataHoraServidor());
    relogio_.start();
    // An immediate tick, so the clock does not show a stale value for the first second.
    cronoTimerTimer();
    cronoTimer->start();
}

void TF_ControleParadaProducao::Q_CategoriaParadaAfterScroll()
{
    // the reasons of the current category (the chosen one, else the first)
    const int atual = DBCtrlGrid1->selecionado() >= 0 ? DBCtrlGrid1->selecionado() : 0;
    const auto& categorias = DBCtrlGrid1->itens();
    DBCtrlGrid2->setItens(atual < categorias.size() ? banco_->Motivos(categorias[atual].id) : QList<paradas::ItemParada>());
    // Replacing the reason list always drops the chosen reason.
    vUltimoMotivoParadaSelecioado = 0;
}

void TF_ControleParadaProducao::cronoTimerTimer()
{
    // Integer division keeps whole seconds: 1999 ms count as 1.
    lblCronometro->setText(paradas::TextoCronometro(segundosNaAbertura_ + relogio_.elapsed() / 1000));
}

// ---- choosing ----

void TF_ControleParadaProducao::efeitoBotoes(QWidget* controle)
{
    for (paradas::TGradeParadas* grade : {DBCtrlGrid1, DBCtrlGrid2}) {
        // qobject_cast gives null for anything that is not a tile, and a tile is found only in its
        // own grid, so at most one grid flashes.
        const int i = grade->tiles().indexOf(qobject_cast<paradas::TTileParada*>(controle));
        if (i >= 0)
            grade->pisca(i);
    }
}

void TF_ControleParadaProducao::lblDescricaoCategoriaParadaClick(int indice)
{
    // Ignores an index outside the list.
    if (indice < 0 || indice >= DBCtrlGrid1->itens().size())
        return;
    DBCtrlGrid1->setSelecionado(indice);
    efeitoBotoes(DBCtrlGrid1->tiles().value(indice));
    // The id is stored, and 0 stands for no choice in the closing check.
    vUltimaCategoriaParadaSelecionada = DBCtrlGrid1->itens()[indice].id;
    // the reasons follow the category, none chosen
    Q_CategoriaParadaAfterScroll();
}

void TF_ControleParadaProducao::lblDescricaoMotivoClick(int indice)
{
    if (indice < 0 || indice >= DBCtrlGrid2->itens().size())
        return;
    DBCtrlGrid2->setSelecionado(indice);
    efeitoBotoes(DBCtrlGrid2->tiles().value(indice));
    vUltimoMotivoParadaSelecioado = DBCtrlGrid2->itens()[indice].id;
}

// ---- closing ----

void TF_ControleParadaProducao::done(int resultado)
{
    // A hidden form closes without the question, so only a stop on show demands its reason.
    if (isVisible()) {
        bool pode = false;
        // pode starts false, so the form stays open unless FormCloseQuery returns true.
        korva::app::Guarded(this, [&] { pode = FormCloseQuery(); });
        if (!pode)
            return;
    }
    ui::TForm::done(resultado);
}

bool TF_ControleParadaProducao::FormCloseQuery()
{
    // Both a category and a reason are required; either still at 0 keeps the form open.
    if (vUltimaCategoriaParadaSelecionada == 0 || vUltimoMotivoParadaSelecioado == 0) {
        ui::ShowWarning(kMotivoObrigatorio);
        return false;
    }
    if (parada_) {
        try {
            // The end is the server's time now and the reason is the chosen reason's id.
            banco_->GravaParada(*parada_, banco_->DataHoraServidor(), vUltimoMotivoParadaSelecioado);
        } catch (const std::exception&) {
            // the stop stays open and comes back at the next start
            ui::ShowError(kErroGravacao);
        }
    }
    // The clock stops and the form closes even when the write failed.
    cronoTimer->stop();
    return true;
}

void TF_ControleParadaProducao::B_LogoffClick()
{
    // the stop is stored already; nothing of it waits to be written
    if (!ui::AskYesNo(kConfirmaLogoff, QMessageBox::Warning))
        return;
    // The default ends this process with exit code 0 and does not return; an injected terminator
    // may return, and then the form stays open.
    terminador_(paradas::ProcessoAtual());
}
