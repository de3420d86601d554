// The label reading service headless, on the demo plant: the read's state is one with the weighing
// session and the screen's flags at every call into the screen (the confirmation a box starts sees
// the box in the session; the read sees the flags the screen keeps), and a code that arrives while
// a read is under way is dropped with the error sound.
#include "reading/CodigoEtiqueta.h"
#include "reading/ServicoLeituraEtiqueta.h"

#include "BaseLeitura.h"

#include "weighing/core/ContextoPesagem.h"
#include "weighing/core/SessaoPesagem.h"

#include <functional>
#include <memory>

using namespace reading;

namespace {

// The screen's flags, as the weighing screen keeps them outside the session.
struct Flags {
    bool v_erro = false;
    bool Pesando = false;
    bool Nova_Pesagem = false;
    QString vUltimoCodigoBarraConfirmado;
};

// The reading's port of one read: the context of order 2001 in a mode; the box applied runs the
// test's stand-in of the confirmation.
class PortaGravada final : public TelaLeitura {
public:
    PortaGravada(ContextoLeitura c, Flags& f, std::function<void()> confirma)
        : ctx_(std::move(c)), f_(f), confirma_(std::move(confirma))
    {
    }
    ContextoLeitura Contexto() override { return ctx_; }
    void LeFlags(EstadoLeitura& e) override
    {
        e.v_erro = f_.v_erro;
        e.Pesando = f_.Pesando;
        e.Nova_Pesagem = f_.Nova_Pesagem;
        e.vUltimoCodigoBarraConfirmado = f_.vUltimoCodigoBarraConfirmado;
    }
    void GravaFlags(const EstadoLeitura& e) override
    {
        f_.v_erro = e.v_erro;
        f_.Pesando = e.Pesando;
        f_.Nova_Pesagem = e.Nova_Pesagem;
        f_.vUltimoCodigoBarraConfirmado = e.vUltimoCodigoBarraConfirmado;
    }
    bool EtiquetaVazia() override { return false; }
    void MostraCodigo(const QString&) override {}
    void SuspendeLeitor() override {}
    void LiberaLeitor() override {}
    void Recusa(const RecusaLeitura&) override {}
    void SomErro() override {}
    void SelecionaOrdem(double) override {}
    void PreencheProduto(const QString& c, bool) override { ctx_.produto = c; }
    bool ProdutoPodeFocar() override { return true; }
    bool PesoEstavel() override { return true; }
    void AplicaCaixa(const CaixaValidada& c) override
    {
        if (c.acao == AcaoLeitura::Confirma && confirma_)
            confirma_();
    }
    void FimDaLeitura() override {}
    void DesligaEntradaManual() override {}
    void LeituraGancheira() override {}
    bool AlimentarPalletTendal() override { return false; }
    void LeituraPallet() override {}
    bool AlimentarPalletAgrupadoPorLote() override { return false; }
    bool ValidaDestinoCarcaca(const QString&) override { return true; }
    void AplicaCarcaca(const CaixaValidada::Carcaca&) override {}
    void EtiquetasLidas(const std::shared_ptr<ListaEtiquetasLidas>&) override {}
    void FinalizaLeituraEtiquetas() override {}

private:
    ContextoLeitura ctx_;
    Flags& f_;
    std::function<void()> confirma_;
};

// The weighing screen as the services see it: only the sounds and the reading's port matter here.
class TelaGravada final : public weighing::TelaPesagem {
public:
    std::function<std::unique_ptr<TelaLeitura>()> porta;
    QStringList sons;
    std::unique_ptr<TelaLeitura> PortaLeitura() override { return porta(); }
    void TocarSom(int tipo) override { sons << QString::number(tipo); }
    void ExecutaRecusa(const recording::Recusa&) override {}
    void MostraMensagem(const QString&, int) override {}
    void MostraErro(const QString&) override {}
    bool MensagemPesoInvalido(const QString&, int, const QString&) override { return true; }
    void FechaPesagem() override {}
    void PesoConfirmado() override {}
    void IniciaRelogioConfirmado() override {}
    void EscondePesoConfirmado() override {}
    void PedePesoPrix() override {}
    void AvisaAtividade() override {}
    void ProcessaEventos() override {}
    void Espera(int) override {}
    void AtualizaGrids() override {}
    void LimpaDados() override {}
    bool EtiquetaPodeFocar() const override { return true; }
    bool PainelEtiquetaVisivel() const override { return true; }
    bool ConfirmaHabilitado() const override { return true; }
    void HabilitaConfirma(bool) override {}
    bool PainelParadaVisivel() const override { return false; }
};

} // namespace

class ServicoLeituraTest : public BaseLeitura {
protected:
    void SetUp() override
    {
        BaseLeitura::SetUp();
        ctx.modo = meLeitor;
        ctx.versaoControleEstoque = 1;
        ctx.tipoLeitor = QStringLiteral("S");
        ctx.codigo_empresa = 1;
        ctx.id_linha_producao = 2;
        ctx.data_desossa = QDateTime(hoje, QTime(0, 0));
        ctx.nomeTerminal = QStringLiteral("DESOSSA01");
        ctx.controlaProducaoTerminal = 1;
        ctx.localizaMateriaPrimaDesossa = 1;
        ctx.bloqueiaMateriaPrimaVencida = 1;
        ctx.pecasMaximaGancheira = 6;
        ctx.id_tabela_pcp = 201;
        ctx.id_ordem_producao_lista = 2001;
        ctx.operacao = QStringLiteral("C");
        ctx.id_ordem_producao = 2001;
        ctx.id_tabela_pcp_ordem = 201;
        ctx.codigo_produto_ordem = QStringLiteral("2001");
        ctx.produto = QStringLiteral("2001");
        ctx.utiliza_rendimento = 1;
        ctx.hoje = hoje;
        ctx.exigeDataAbateDestino = [] { return false; };
        tela.porta = [this] { return std::make_unique<PortaGravada>(ctx, flags, confirma); };
    }
    void le(const QString& codigo)
    {
        weighing::ContextoPesagem c{sessao, tela, *database};
        servico.LeCodigo(c, codigo);
    }

    ContextoLeitura ctx;
    Flags flags;
    std::function<void()> confirma;
    weighing::SessaoPesagem sessao;
    TelaGravada tela;
    ServicoLeituraEtiqueta servico;
};

TEST_F(ServicoLeituraTest, TheConfirmationABoxStartsSeesTheBoxAndTheReadSeesWhatTheConfirmationLeft)
{
    weighing::DadosEtiqueta vista;
    confirma = [&] {
        vista = sessao.etiqueta;
        // the confirmation: a refusal of an earlier read forgotten, the code confirmed
        EXPECT_TRUE(flags.v_erro == false);
        flags.vUltimoCodigoBarraConfirmado = sessao.etiqueta.CodBarra;
        sessao.etiqueta.id_lote_entrada = 0;
    };
    flags.v_erro = true;
    le(QStringLiteral(" 00052001001 "));
    EXPECT_EQ(vista.CodBarra, "00052001001");
    EXPECT_DOUBLE_EQ(vista.id_lote_entrada, 500001);
    EXPECT_FALSE(flags.v_erro);
    EXPECT_EQ(flags.vUltimoCodigoBarraConfirmado, "00052001001");
    EXPECT_TRUE(sessao.etiqueta.CodBarra.isEmpty()) << "the code is forgotten at the end of the read";
    EXPECT_DOUBLE_EQ(sessao.etiqueta.id_lote_entrada, 0) << "what the confirmation left stays";

    // reader and scale: the code just confirmed read again on a stable weight starts nothing
    ctx.modo = meLeitorBalanca;
    confirma = nullptr;
    flags.Nova_Pesagem = true;
    le(QStringLiteral("00052001001"));
    EXPECT_FALSE(flags.Nova_Pesagem);
    EXPECT_TRUE(flags.Pesando);
}

TEST_F(ServicoLeituraTest, ACodeArrivingWhileAReadIsUnderWayIsDroppedWithTheErrorSound)
{
    int lidas = 0;
    confirma = [&] {
        ++lidas;
        le(QStringLiteral("00052002001"));
    };
    le(QStringLiteral("00052001001"));
    EXPECT_EQ(lidas, 1);
    EXPECT_EQ(tela.sons, QStringList{QStringLiteral("1")});
    EXPECT_FALSE(servico.lendo());
    // the next code is read
    confirma = [&] { ++lidas; };
    le(QStringLiteral("00052002001"));
    EXPECT_EQ(lidas, 2);
}
