#pragma once

#include "ui/C_Form5.h"

#include "db/Query.h"
#include "weighing/core/ServicosPesagem.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace weighing {
class TGradeOrdens;
}
namespace paradas {
class ServicoParadas;
class ServicoControleParadas;
}

// The production order list ("Entrada Produção"), the module's first screen: the orders of a
// production line and day released to this station, with planned and realised quantities. From it
// the operator opens the weighing screen for the chosen order, closes an order by hand (with a
// supervisor's release) and ends the production entry of an order of an industrial line.
//
// The weighing screen and its dialogs read this form's state directly through the module
// variable F_PesagemDesossa: the current record of Q_Linha (the line), of Q_PesagemDesossa (the
// chosen order) and of Q_Processo, the queries Q_Parametros and Q_Parametro_Balanca, the date edit
// AdrockDateTimeEdit1 and the station fields below. The current record of Q_PesagemDesossa follows
// the row focused in the grid; the one of Q_Linha follows the line combo.
class TF_PesagemDesossa : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_PesagemDesossa(QWidget* owner = nullptr);
    ~TF_PesagemDesossa() override;

    // The services the module entry hands over; the weighing screens opened from here get them.
    void DefineServicos(weighing::ServicosPesagem servicos) { servicos_ = std::move(servicos); }
    const weighing::ServicosPesagem& Servicos() const { return servicos_; }

    // ---- Station and session (set at show and by the search) ----
    QString NomeTerminal;          // the station's name in upper case
    QString AliasTerminal;         // NOME_ALIAS of the station's parameter row, "" without one
    bool UsandoLocalProducao = false; // the line's company works by production location
    int LocalProducao = 0;         // the user's location; -1 when the user has none; 0 when unused
    QVariant v_utiliza_rendimento; // CONFIG_KORVA.UTILIZA_RENDIMENTO
    double numero_decimais = 2;    // NUMERO_DECIMAIS of the station's row, 2 without one
    bool parametro_balanca = false; // the station has a parameter row

    // ---- Queries (database "Data_Base") ----
    db::Query Q_Linha;             // lines of the user; current record = the chosen line
    db::Query Q_LinhaPadrao;       // first deboning line of the session's company
    db::Query Q_Parametros;        // CONTROLA_PRODUCAO_TERMINAL, RECLAS_PRODUTOS_ENTR_DESOSSA,
                                   // LOCALIZA_MATERIA_PRIMA_DESOSSA, UTILIZA_CONTROLE_PARADAS
    db::Query Q_Processo;          // process steps of the line; current record = the chosen step
    db::Query Q_PesagemDesossa;    // the order list; current record = the chosen order
    db::Query Q_Parametro_Balanca; // the station's parameter row with its default scale item
    db::Query Q_GravaLogEncerramento;
    db::Query Q_Encerramento;

    // ---- Controls ----
    QFrame* Panel2;                // header: line, process, date, terminal
    QLabel* lblLinha;
    QComboBox* DBLookupComboBox2;  // the line (item data: ID_LINHA_PRODUCAO)
    QLabel* lblData;
    QDateEdit* AdrockDateTimeEdit1; // the production date (day only)
    QLabel* lblTerminal;
    QLabel* txtTerminal;           // the station's alias
    QLabel* lblProcessos;
    QComboBox* cmbProcessos;       // the process step (item data: ID_PROCESSO)
    QGroupBox* pnlFiltraSituacao;  // "Situação" filter of industrial lines
    QCheckBox* chkProgramada;
    QCheckBox* chkIniciado;
    QCheckBox* chkEncerrada;
    weighing::TGradeOrdens* cxGrid1; // banded grid over Q_PesagemDesossa
    QPlainTextEdit* DBMemo1;       // OBSERVACAO_ORDEM_PRODUCAO of the current order
    QFrame* pnlLegenda;            // colour legend (hidden)
    QLabel* Label7;
    QLabel* Label4;
    QFrame* pnlIniciar;
    QToolButton* btnIniciar;       // "I&niciar": opens the weighing screen
    QFrame* pnlParar;
    QToolButton* btnParar;         // "&Parar": production stop (stop control)
    QToolButton* B_Localiza;       // the base's "&Localizar"
    QToolButton* b_detalhe;        // the base's "&Detalhes" (invisible)
    QToolButton* b_imprime;        // the base's "&Imprime": the weighing report
    QToolButton* B_Encerra;        // "Encerrar Ordem"
    QToolButton* B_EncerrarOP;     // "Finalizar"
    // The production stop control, owned by the list (its form also F_ControleParadaProducao). With
    // the company's stop control on it is set up at show, follows the chosen line and records the
    // stops of "&Parar", of the weighing screens opened from here and of the station's idleness.
    paradas::ServicoParadas& Paradas() const;

    // ---- The list's state, as the search binds it ----
    QDate DataOrdem() const;               // the chosen date
    double IdLinhaProducao() const;        // the chosen line, 0 when none
    QVariant CampoLinha(const QString& campo) const;  // a column of the chosen line (null: none)
    QVariant CampoOrdem(const QString& campo) const;  // a column of the chosen order (null: none)
    bool TemOrdem() const;                 // the list is open and has a current order
    double IdProcesso() const;             // the chosen process, 0 when the combo is hidden

    // ---- Event handlers ----
    void FormShow();
    void B_LocalizaClick();                // the search
    void AdrockDateTimeEdit1Exit();
    void b_detalheClick();                 // btnIniciar and a double click on an order
    void btnPararClick();
    void B_EncerraClick();
    void B_EncerrarOPClick();
    void b_imprimeClick();
    void Q_LinhaAfterScroll();
    void Q_PesagemDesossaAfterOpen();
    void Q_PesagemDesossaAfterScroll();
    void Q_Parametro_BalancaAfterOpen();

    // ---- Routines ----
    bool UsaProducaoPorLocal();
    int LocalProducaoUsuario();
    void AjustaLinhaProducao();
    QString VerificaSituacaoOP();
    void DesativaEntradaOP();

    // Moves Q_PesagemDesossa (and the grid) to a record (1-based), as a scroll does.
    void PosicionaOrdem(int recNo);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void retranslateUi() override;
    void Localizar() override;

private:
    void LinhaEscolhida(int indice);
    void ProcessoEscolhido(int indice);
    void MontaToolBar();
    void AbreParametros();
    void PreencheLinhas();
    void PreencheProcessos();
    bool DataPosteriorAoServidor();
    QString MensagemSemLocal() const;

    bool emBusca_ = false;
    bool preenchendo_ = false;
    weighing::ServicosPesagem servicos_ = weighing::ServicosPesagem::Padrao();
    std::unique_ptr<paradas::ServicoControleParadas> paradas_;
};

// The current order list; the weighing screen and its dialogs read it. Replaced by every call of
// Ex_F_PesagemDesossa; null once the form is gone.
extern QPointer<TF_PesagemDesossa> F_PesagemDesossa;
