// The intake of a code, headless: a recording stand-in of the weighing screen on the demo plant
// (line 2's order 2001 of raw material 2001, or line 1's order 1002). Every way out releases the
// reader and forgets the code; a code that arrives while one is read is dropped.
#include "reading/CodigoEtiqueta.h"
#include "reading/LeituraEtiqueta.h"

#include "BaseLeitura.h"

#include <functional>
#include <optional>

using namespace reading;

namespace {

struct TelaGravada : TelaLeitura {
    ContextoLeitura ctx;
    QStringList passos;                 // what the intake asked of the screen, in order
    std::vector<RecusaLeitura> recusas;
    std::vector<CaixaValidada> caixas;
    bool estavel = false;
    bool tendal = false;
    QString etiqueta;                   // the label field
    std::function<void()> aoAplicarCaixa;

    ContextoLeitura Contexto() override { return ctx; }
    bool EtiquetaVazia() override { return etiqueta.isEmpty(); }
    void MostraCodigo(const QString& c) override { etiqueta = c; }
    void SuspendeLeitor() override { passos << QStringLiteral("suspende"); }
    void LiberaLeitor() override { passos << QStringLiteral("libera"); }
    void Recusa(const RecusaLeitura& r) override
    {
        recusas.push_back(r);
        passos << QStringLiteral("recusa");
        if (r.limpeza != LimpezaLeitura::Nenhuma)
            etiqueta.clear();
    }
    void SomErro() override { passos << QStringLiteral("som"); }
    void SelecionaOrdem(double id) override { passos << QStringLiteral("ordem %1").arg(id); }
    void PreencheProduto(const QString& c, bool) override
    {
        ctx.produto = c;
        passos << QStringLiteral("produto ") + c;
    }
    bool ProdutoPodeFocar() override { return true; }
    bool PesoEstavel() override { return estavel; }
    void AplicaCaixa(const CaixaValidada& c) override
    {
        caixas.push_back(c);
        passos << (c.acao == AcaoLeitura::Confirma ? QStringLiteral("confirma")
                   : c.acao == AcaoLeitura::AbrePesagem ? QStringLiteral("abre") : QStringLiteral("caixa"));
        if (aoAplicarCaixa)
            aoAplicarCaixa();
    }
    void FimDaLeitura() override { passos << QStringLiteral("fim"); }
    void DesligaEntradaManual() override { passos << QStringLiteral("manual off"); }
    void LeituraGancheira() override { passos << QStringLiteral("gancheira"); }
    bool AlimentarPalletTendal() override { passos << QStringLiteral("tendal"); return tendal; }
    void LeituraPallet() override { passos << QStringLiteral("pallet"); }
    bool AlimentarPalletAgrupadoPorLote() override { passos << QStringLiteral("agrupado"); return true; }
    void ValidaEtiquetaRastreabilidade() override { passos << QStringLiteral("rastreabilidade"); }
};

} // namespace

class LeituraEtiquetaTest : public BaseLeitura {
protected:
    void SetUp() override
    {
        BaseLeitura::SetUp();
        tela.ctx.modo = meLeitor;
        tela.ctx.versaoControleEstoque = 1;
        tela.ctx.tipoLeitor = QStringLiteral("S");
        tela.ctx.codigo_empresa = 1;
        tela.ctx.id_linha_producao = 2;
        tela.ctx.data_desossa = QDateTime(hoje, QTime(0, 0));
        tela.ctx.nomeTerminal = QStringLiteral("DESOSSA01");
        tela.ctx.controlaProducaoTerminal = 1;
        tela.ctx.localizaMateriaPrimaDesossa = 1;
        tela.ctx.bloqueiaMateriaPrimaVencida = 1;
        tela.ctx.pecasMaximaGancheira = 6;
        tela.ctx.id_tabela_pcp = 201;
        tela.ctx.id_ordem_producao_lista = 2001;
        tela.ctx.operacao = QStringLiteral("C");
        tela.ctx.id_ordem_producao = 2001;
        tela.ctx.id_tabela_pcp_ordem = 201;
        tela.ctx.codigo_produto_ordem = QStringLiteral("2001");
        tela.ctx.produto = QStringLiteral("2001");
        tela.ctx.utiliza_rendimento = 1;
        tela.ctx.hoje = hoje;
        tela.ctx.exigeDataAbateDestino = [] { return false; };
        leitura.emplace(*database, tela, estado);
    }

    // Reads a code; the reader is suspended and released once around a non-empty code, and the code
    // is forgotten afterwards.
    void le(const QString& codigo)
    {
        tela.passos.clear();
        tela.recusas.clear();
        tela.caixas.clear();
        leitura->LeCodigo(codigo);
        EXPECT_TRUE(estado.CodBarra.isEmpty()) << qPrintable(codigo);
        EXPECT_EQ(tela.passos.count(QStringLiteral("suspende")), codigo.trimmed().isEmpty() ? 0 : 1) << qPrintable(codigo);
        EXPECT_EQ(tela.passos.count(QStringLiteral("libera")), codigo.trimmed().isEmpty() ? 0 : 1) << qPrintable(codigo);
    }
    QString mensagem() const { return tela.recusas.empty() ? QString() : tela.recusas.front().mensagem; }

    TelaGravada tela;
    EstadoLeitura estado;
    std::optional<LeituraEtiqueta> leitura;
};

TEST_F(LeituraEtiquetaTest, PrefixoPorModo)
{
    struct Caso {
        const char* codigo;
        int modo;
        const char* passo;    // the path taken, or "recusa"
        QString mensagem;     // the refusal's text
    };
    const Caso casos[] = {
        {"G100000000000001", meLeitor, "gancheira", {}},
        {"G100000000000001", meBalanca, "recusa", kMsgGancheiraSoLeitor},
        {"G100000000000001", meLeitorBalanca, "recusa", kMsgGancheiraSoLeitor},
        {"P900001", meLeitor, "pallet", {}},
        {"P900001", meManual, "recusa", kMsgPalletSoLeitor},
        {"OP00000010400002003", meLeitorBalanca, "agrupado", {}},
        {"RP00000700100002003", meLeitor, "recusa", kMsgAgrupadoSoLeitorBalanca},
        {"00052001001", meLeitor, "confirma", {}},
        {"00052001001", meLeitorBalanca, "abre", {}},
        {"00052001001", meBalanca, "confirma", {}},
        {"00059999001", meLeitor, "recusa", kMsgNaoLocalizadaEstoque},
        {"R1000000000001A1", meLeitor, "recusa", kMsgNaoLocalizadaEstoque}, // no box of the piece
        {"x' OR '1'='1", meLeitor, "recusa", kMsgNaoLocalizadaEstoque},
    };
    for (const Caso& c : casos) {
        tela.ctx.modo = c.modo;
        tela.ctx.produto = QStringLiteral("2001");
        const QString antes = doDono(QStringLiteral("select count(*) from korva_pcp.lote_entrada where cancelado = 0"));
        le(QString::fromUtf8(c.codigo));
        EXPECT_TRUE(tela.passos.contains(QString::fromLatin1(c.passo))) << c.codigo << " mode " << c.modo << ": "
                                                                         << qPrintable(tela.passos.join(u','));
        EXPECT_EQ(mensagem(), c.mensagem) << c.codigo << " mode " << c.modo;
        EXPECT_EQ(estado.v_erro, !c.mensagem.isEmpty()) << c.codigo << " mode " << c.modo;
        EXPECT_EQ(doDono(QStringLiteral("select count(*) from korva_pcp.lote_entrada where cancelado = 0")), antes);
    }
}

TEST_F(LeituraEtiquetaTest, FlagsDoFimDaLeitura)
{
    // Reader and scale: a good read leaves the weighing under way, a refused one does not.
    tela.ctx.modo = meLeitorBalanca;
    le(QStringLiteral("00052001001"));
    EXPECT_TRUE(estado.Pesando);
    EXPECT_TRUE(estado.v_validar_nova_pesagem);
    ASSERT_EQ(tela.caixas.size(), 1u);
    EXPECT_EQ(estado.id_lote_entrada, 500001);
    le(QStringLiteral("00059999001"));
    EXPECT_FALSE(estado.Pesando);

    // The code just confirmed read again on a stable weight starts no new weighing.
    estado.Nova_Pesagem = true;
    estado.vUltimoCodigoBarraConfirmado = QStringLiteral("00052001001");
    tela.estavel = true;
    le(QStringLiteral("00052001001"));
    EXPECT_FALSE(estado.Nova_Pesagem);

    // A blank packet reads nothing but sets the end flags.
    estado.Pesando = false;
    le(QStringLiteral("   "));
    EXPECT_TRUE(tela.recusas.empty());
    EXPECT_TRUE(estado.Pesando);

    // An order that ignores label reading refuses every kind of label before any look-up.
    tela.ctx.ignoraLeituraEtiqueta = 1;
    for (const char* c : {"G1", "P900001", "OP1", "00052001001"}) {
        le(QString::fromLatin1(c));
        EXPECT_EQ(mensagem(), QStringLiteral("Leitura de Etiqueta desativada na Ordem de Produção (201) para esta Matéria-Prima!")) << c;
        EXPECT_EQ(tela.recusas.front().tamanhoFonte, 14);
        EXPECT_FALSE(tela.passos.contains(QStringLiteral("confirma"))) << c;
    }
}

TEST_F(LeituraEtiquetaTest, AbortoSilenciosoLiberaOLeitor)
{
    // Line 1 validates the slaughter destination; order 1002 no longer allows HUE (10), the origin
    // of the quartered box 00053101001.
    comoDono("UPDATE korva_pcp.linha_producao SET ativar_validacao_procedencia = 1 WHERE id_linha_producao = 1;"
             "DELETE FROM korva_pcp.ordem_producao_procedencia WHERE id_ordem_producao = 1002 AND id_destino_abate = 10;");
    tela.ctx.id_linha_producao = 1;
    tela.ctx.localizaMateriaPrimaDesossa = 0;
    tela.ctx.id_ordem_producao = 1002;
    tela.ctx.id_tabela_pcp_ordem = 102;
    tela.ctx.id_tabela_pcp = 102;
    tela.ctx.codigo_produto_ordem = QStringLiteral("1002");
    le(QStringLiteral("00053101001"));
    ASSERT_EQ(tela.recusas.size(), 1u);
    EXPECT_TRUE(tela.recusas.front().mensagem.startsWith(
        QStringLiteral("Não é possível fazer a Entrada dessa MP, a procedência da mesma é \"HUE\"")));
    EXPECT_TRUE(tela.caixas.empty());
    EXPECT_TRUE(tela.etiqueta.isEmpty());

    // The next code is read.
    tela.ctx.id_linha_producao = 2;
    tela.ctx.id_ordem_producao = 2001;
    tela.ctx.id_tabela_pcp = tela.ctx.id_tabela_pcp_ordem = 201;
    tela.ctx.codigo_produto_ordem = QStringLiteral("2001");
    le(QStringLiteral("00052001001"));
    EXPECT_TRUE(tela.recusas.empty());
    EXPECT_TRUE(tela.passos.contains(QStringLiteral("confirma")));
}

TEST_F(LeituraEtiquetaTest, CodigoDuranteUmaLeituraEDescartado)
{
    // A code arrives while the confirmation of the previous one holds the screen (a message up).
    tela.aoAplicarCaixa = [this] { leitura->LeCodigo(QStringLiteral("00052002001")); };
    le(QStringLiteral("00052001001"));
    EXPECT_EQ(tela.caixas.size(), 1u);
    EXPECT_EQ(tela.passos.count(QStringLiteral("som")), 1);
    tela.aoAplicarCaixa = nullptr;
    EXPECT_FALSE(leitura->lendo());
    le(QStringLiteral("00052002001"));
    EXPECT_EQ(tela.caixas.size(), 1u);
}
