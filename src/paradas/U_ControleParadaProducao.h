#pragma once

#include "paradas/BancoParadas.h"
#include "paradas/Processo.h"
#include "paradas/RegrasParadas.h"

#include "ui/C_Form5.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QScrollArea>

#include <memory>
#include <optional>

class QGridLayout;
class QTimer;

namespace paradas {

class FiltroAtividade;

// A tile of a stop grid: a category's or a reason's description, clicked to choose it.
class TTileParada : public QLabel {
    Q_OBJECT
public:
    explicit TTileParada(QWidget* parent = nullptr);
signals:
    void clicado();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The tiles of a stop grid (categories or reasons), `colunas` to a row, five rows in sight and
// the rest scrolled to. One tile is the chosen one (yellow); the others are pale red.
class TGradeParadas : public QScrollArea {
    Q_OBJECT
public:
    TGradeParadas(const char* nomeTile, int colunas, QSize tamanhoTile, QWidget* parent = nullptr);

    void setItens(const QList<ItemParada>& itens); // the tiles again, none chosen
    const QList<ItemParada>& itens() const { return itens_; }
    QList<TTileParada*> tiles() const { return tiles_; }

    int selecionado() const { return selecionado_; } // -1: none
    void setSelecionado(int indice);
    // The click's feedback: the tile in the workspace's grey for a moment, then as chosen or not.
    void pisca(int indice);
    bool piscando() const { return piscando_ >= 0; }

    static constexpr int kPiscaMs = 150;

signals:
    void tileClicado(int indice);

private:
    void pinta();

    QByteArray nomeTile_;
    int colunas_;
    QSize tamanhoTile_;
    QWidget* conteudo_;
    QGridLayout* grade_;
    QList<ItemParada> itens_;
    QList<TTileParada*> tiles_;
    int selecionado_ = -1;
    int piscando_ = -1;
};

} // namespace paradas

// Production stop control ("Controle Parada Produção").
//
// With the company's stop control on (KORVA_PCP.PARAMETROS.UTILIZA_CONTROLE_PARADAS), every period
// in which a station stands still is recorded with its start, end, operator and reason. A stop
// starts when the operator presses a stop button (the order list's and the weighing screen's
// "Parar") or when the station has been idle for the company's idle time; it is written at once
// and this form covers the station (borderless, maximised, red) with the running clock until the
// operator picks a category and a reason and closes it. A stop still open at the next start comes
// back, taken over by the user of the new session.
//
// The order list creates the form (owned by it, in F_ControleParadaProducao) and, when stop
// control is on, calls gerenciarParada at its show, which also starts watching the operator's
// activity in the whole application (paradas::FiltroAtividade): key presses, mouse button presses,
// menu activity and every confirmed weighing keep the station active; the idle timer opens a stop
// for the order the station works on. The stops are written on a connection of their own
// (paradas::BancoParadas).
class TF_ControleParadaProducao : public ui::TForm {
    Q_OBJECT
    Q_PROPERTY(QString textoDialogo READ textoDialogo)
public:
    explicit TF_ControleParadaProducao(QWidget* owner = nullptr);
    ~TF_ControleParadaProducao() override;

    // ---- Operations of the order list and the weighing screen ----
    // Sets up the control for the program and the station on the line, and shows a stop left
    // open (the session's user taking it over).
    void gerenciarParada(paradas::TPrograma programa, double linha);
    void atualizaLinhaProducao(double linha);
    void setIdTabelaPCP(double id);
    // The operator starts a stop now (told when the station has no active order).
    void ativaParadaProducao();

    // ---- Fields ----
    paradas::TPrograma programaAtivo = paradas::TPrograma::EntradaProducao;
    QString nomeTerminal;
    double vIdLinhaProducaoAtiva = 0;
    double vIdTabelaPCP = 0;
    QDateTime dataInicial;                       // start of the current stop (server clock)
    double vUltimaCategoriaParadaSelecionada = 0; // 0: none chosen
    double vUltimoMotivoParadaSelecioado = 0;     // 0: none chosen

    // The stop on show, or the last one shown.
    const std::optional<paradas::Parada>& Parada() const { return parada_; }
    // The stop connection (null until the control is set up).
    paradas::BancoParadas* Banco() const { return banco_.get(); }

    // ---- Controls ----
    QFrame* pnlToolBar;
    QToolButton* B_Logoff;        // "&Logoff"
    QToolButton* SpeedButton1;    // "&Voltar": closes the form
    QLabel* lblTitulo;            // "Estação de Trabalho Parada"
    QLabel* lblOperador;
    QLabel* DBTextOperador;       // OPERADOR
    QLabel* lblEstacao;
    QLabel* DBTextEstacao;        // DESCRICAO_ESTACAO_TRABALHO
    QLabel* lblLinha;
    QLabel* DBTextLinha;          // DESCRICAO_LINHA_PRODUCAO
    QLabel* lblParadoDesde;
    QLabel* DBTextParadoDesde;    // DATA_HORA_INICIO
    QLabel* lblCronometro;        // the running clock
    QFrame* pnlGrades;
    paradas::TGradeParadas* DBCtrlGrid1; // the categories (Q_CategoriaParada)
    paradas::TGradeParadas* DBCtrlGrid2; // the reasons of the current category (Q_CategoriaParadaMotivo)
    QTimer* TimerOcioso;          // idle time
    QTimer* cronoTimer;           // the clock, every second

    // ---- Seams of the tests ----
    // An idle interval in milliseconds instead of the company's (nullopt: the company's again).
    void setIntervaloOcioso(std::optional<int> ms);
    // What ends the program at a logoff (paradas::EncerraProcesso).
    void setTerminador(paradas::Terminador terminador);

    // ---- Handlers ----
    bool FormCloseQuery();        // true: the form may close
    void TimerOciosoTimer();
    void cronoTimerTimer();
    void lblDescricaoCategoriaParadaClick(int indice);
    void lblDescricaoMotivoClick(int indice);
    void B_LogoffClick();
    void efeitoBotoes(QWidget* controle);
    // A stop for the station's active order (each only for its program); avisa: tell the operator
    // when there is none. True when a stop was opened.
    bool AbreParadaEntradaProducao(bool avisa);
    bool AbreParadaSaidaProducao(bool avisa);

    QString textoDialogo() const;

public slots:
    void done(int resultado) override;

protected:
    void showEvent(QShowEvent* event) override;
    void retranslateUi() override;

private:
    void Prepara();
    void Q_ParametrosAfterOpen(const QVariant& tempoOcioso);
    void Q_CategoriaParadaAfterScroll();
    void FormShow();
    bool AbreParada(bool avisa);
    void MostraParada();
    void Atividade();

    std::unique_ptr<paradas::BancoParadas> banco_;
    std::unique_ptr<paradas::FiltroAtividade> filtro_;
    std::optional<paradas::Parada> parada_;
    std::optional<int> intervaloInjetado_;
    QVariant tempoOcioso_;
    paradas::Terminador terminador_;
    QElapsedTimer relogio_;
    qint64 segundosNaAbertura_ = 0;
};

// The stop control of the order list (null without one).
extern QPointer<TF_ControleParadaProducao> F_ControleParadaProducao;
