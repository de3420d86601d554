// The intake of a code, headless: a recording stand-in of the weighing screen on the demo plant
// (line 2's order 2001 of raw material 2001, or line 1's order 1002). Every way out releases the
// reader and forgets the code; a code that arrives while one is read is dropped.
#include "reading/CodigoEtiqueta.h"
#include "reading/LeituraEtiqueta.h"

#include "db/Values.h"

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
    bool ValidaDestinoCarcaca(const QString& lado) override
    {
        passos << QStringLiteral("destino ") + lado;
        return destinoAceita;
    }
    void AplicaCarcaca(const CaixaValidada::Carcaca& c) override
    {
        carcacas.push_back(c);
        passos << QStringLiteral("carcaca");
    }
    void EtiquetasLidas(const std::shared_ptr<ListaEtiquetasLidas>& l) override
    {
        passos << (l ? QStringLiteral("lista") : QStringLiteral("sem lista"));
    }
    void FinalizaLeituraEtiquetas() override { passos << QStringLiteral("finaliza"); }

    bool destinoAceita = true;
    std::vector<CaixaValidada::Carcaca> carcacas;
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
        leitura.emplace(*database, tela, estado, &lista);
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
    std::shared_ptr<ListaEtiquetasLidas> lista; // the hook's labels, kept between reads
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

// Traceability labels on line 1's order 1001 (hindquarters, slaughtered yesterday) in the reader and
// scale mode, stock control version 2: the carcasses' pieces were quartered at slaughter (fixture
// quarterings onto box 500023), so the quarter look-up finds each piece's product.
class RastreabilidadeTest : public LeituraEtiquetaTest {
protected:
    void SetUp() override
    {
        LeituraEtiquetaTest::SetUp();
        tela.ctx.modo = meLeitorBalanca;
        tela.ctx.versaoControleEstoque = 2;
        tela.ctx.id_linha_producao = 1;
        tela.ctx.localizaMateriaPrimaDesossa = 0;
        tela.ctx.id_tabela_pcp = tela.ctx.id_tabela_pcp_ordem = 101;
        tela.ctx.id_ordem_producao = tela.ctx.id_ordem_producao_lista = 1001;
        tela.ctx.codigo_produto_ordem = QStringLiteral("1001");
        tela.ctx.sequencial_produto_ordem = 1;
        tela.ctx.produto = QStringLiteral("1001");
        tela.ctx.data_abate = QDateTime(hoje.addDays(-1), QTime(0, 0));
        comoDono("INSERT INTO korva_pcp.quarteio (id_quarteio, id_lote_entrada, id_registro_abate, banda, tipo_peca,"
                 " sequencial_produto) VALUES"
                 " (9101, 500023, 1000000000001, 1, 1, 1), (9102, 500023, 1000000000001, 2, 1, 1),"
                 " (9103, 500023, 1000000000002, 1, 1, 1), (9104, 500023, 1000000000002, 2, 1, 1),"
                 " (9105, 500023, 1000000000004, 1, 1, 1), (9106, 500023, 1000000000007, 1, 1, 1)");
    }
};

TEST_F(RastreabilidadeTest, Recusas)
{
    // Record 2's side A, piece 1 was weighed in this order, recorded with the side as its letter;
    // record 4 has no carcass weighing; record 7 was slaughtered three days ago; record 3's
    // hindquarters were read at slaughter.
    comoDono("UPDATE korva_pec.pesagem_desossa SET id_ordem_producao = 1001, etiqueta_rastreabilidade = 'R1000000000002A1'"
             " WHERE id_pesagem_desossa = 800001;"
             "UPDATE korva_pec.registro_abate SET id_carcaca_pesagem = NULL WHERE id_registro_abate = 1000000000004");
    const QString ontem = hoje.addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
    struct Caso {
        const char* codigo;
        QString mensagem;
        bool erro;
    };
    const Caso casos[] = {
        {"R100000000000211", kMsgEtiquetaJaLida, true},          // the digit finds the letter's weighing
        {"R1000000000002A1", kMsgEtiquetaJaLida, true},
        {"R100000000000311", kMsgEtiquetaJaFoiLida, true},
        {"R100000000000411", kMsgSemPesagemCarcaca, true},
        {"R100000000000711", MsgDataAbateDiferente(QDateTime(hoje.addDays(-3), QTime(0, 0)),
                                                  QDateTime(hoje.addDays(-1), QTime(0, 0))), true},
        {"R100000000000811", kMsgEtiquetaInvalidaQuarteio, false}, // never quartered: refused, then the box's own refusal
        {"R10000000000011", kMsgRastreabilidadeInvalida, false},   // 15 characters
    };
    for (const Caso& c : casos) {
        estado.v_erro = false;
        tela.ctx.produto = QStringLiteral("1001");
        le(QString::fromLatin1(c.codigo));
        EXPECT_EQ(mensagem(), c.mensagem) << c.codigo;
        EXPECT_FALSE(tela.passos.contains(QStringLiteral("finaliza"))) << c.codigo;
        EXPECT_TRUE(tela.carcacas.empty()) << c.codigo;
        if (QByteArray(c.codigo) != "R100000000000811") // the own-label validation that follows marks it
            EXPECT_EQ(estado.v_erro, c.erro) << c.codigo;
    }
    EXPECT_TRUE(MsgDataAbateDiferente(QDateTime(hoje.addDays(-3), QTime()), QDateTime(hoje.addDays(-1), QTime()))
                    .contains(QStringLiteral("abate de \"") + hoje.addDays(-3).toString(QStringLiteral("dd/MM/yyyy")) + u'"'));
    EXPECT_TRUE(MsgDataAbateDiferente(QDateTime(hoje.addDays(-3), QTime()), QDateTime(hoje.addDays(-1), QTime()))
                    .endsWith(QStringLiteral("lote \"") + ontem + QStringLiteral("\"!")));

    // The slaughter destination refuses the carcass: its own message, no weighing.
    const QString pesagens = doDono(QStringLiteral("select count(*) from korva_pec.pesagem_desossa"));
    tela.destinoAceita = false;
    le(QStringLiteral("R100000000000111"));
    EXPECT_TRUE(tela.passos.contains(QStringLiteral("destino 1")));
    EXPECT_FALSE(tela.passos.contains(QStringLiteral("finaliza")));
    EXPECT_TRUE(tela.carcacas.empty());
    EXPECT_EQ(doDono(QStringLiteral("select count(*) from korva_pec.pesagem_desossa")), pesagens);
}

TEST_F(RastreabilidadeTest, UmaPecaNoGancho)
{
    // "A" at position 15 is side 1: the carcass's lookups are set and the weighing opens.
    le(QStringLiteral("R1000000000001A1"));
    EXPECT_TRUE(tela.recusas.empty()) << qPrintable(mensagem());
    EXPECT_TRUE(tela.passos.contains(QStringLiteral("destino 1"))) << qPrintable(tela.passos.join(u','));
    ASSERT_EQ(tela.carcacas.size(), 1u);
    EXPECT_EQ(db::numberOf(tela.carcacas[0].id_especie), 1);
    EXPECT_EQ(db::numberOf(tela.carcacas[0].id_qualidade), 2);
    EXPECT_TRUE(tela.passos.contains(QStringLiteral("finaliza")));
    EXPECT_EQ(estado.id_registro_abate, 1000000000001.0);
    EXPECT_EQ(estado.banda, 1);
    EXPECT_EQ(estado.tipo_peca, 1);
    EXPECT_EQ(estado.id_carcaca_pesagem, 70001);
    EXPECT_TRUE(estado.LeuEtiquetaRastreabilidade);
    EXPECT_FALSE(estado.v_erro);
    EXPECT_FALSE(lista);
}

TEST_F(RastreabilidadeTest, GanchoDeTresPecas)
{
    tela.ctx.gancheira = true;
    tela.ctx.pecasGancheira = 3;
    le(QStringLiteral("R100000000000111"));
    ASSERT_TRUE(lista);
    EXPECT_FALSE(tela.passos.contains(QStringLiteral("finaliza")));
    // the same label again, in the other spelling of its side, before any weighing
    le(QStringLiteral("R1000000000001A1"));
    EXPECT_EQ(mensagem(), kMsgEtiquetaJaLida);
    EXPECT_TRUE(estado.v_erro);
    le(QStringLiteral("R1000000000001B1"));
    EXPECT_TRUE(tela.recusas.empty()) << qPrintable(mensagem());
    ASSERT_EQ(lista->lidas(), 2);
    EXPECT_EQ(lista->RecusaOk(), QStringLiteral("Foram lidas 2 etiquetas. Porém foi informado 3 peças na gancheira!\r\n"
                                                "Cancele a operação ou complete a leitura!"));
    le(QStringLiteral("R100000000000211"));
    EXPECT_TRUE(tela.passos.contains(QStringLiteral("finaliza")));
    EXPECT_FALSE(lista->RecusaOk());
    EXPECT_TRUE(tela.carcacas.empty()); // each piece keeps its own label's carcass

    // Each piece with its own label's data, in reading order.
    const std::vector<recording::EtiquetaGancheira> g = lista->etiquetasGancheira();
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].id_etiqueta, 1);
    EXPECT_EQ(g[0].codbar_etiqueta, QStringLiteral("R100000000000111"));
    EXPECT_EQ(g[1].codbar_etiqueta, QStringLiteral("R100000000000121"));
    EXPECT_EQ(g[1].banda, 2.0);
    EXPECT_EQ(g[2].id_registro_abate, 1000000000002.0);
    EXPECT_EQ(g[2].id_carcaca_pesagem, 70002.0);
    EXPECT_EQ(g[2].id_qualidade, 1.0);
    EXPECT_EQ(g[2].id_ordem_producao, 1001.0);
    EXPECT_EQ(g[2].sequencial_produto, 1.0);

    // A fourth label is refused: every label of the hook was read.
    le(QStringLiteral("R100000000000221"));
    EXPECT_EQ(mensagem(), MsgTodasEtiquetasLidas(3));
    EXPECT_EQ(lista->lidas(), 3);

    // A list the operator cancelled goes with the next read.
    lista->fim = ListaEtiquetasLidas::Fim::Cancelada;
    tela.ctx.gancheira = false;
    le(QStringLiteral("R100000000000221"));
    EXPECT_FALSE(lista);
    EXPECT_TRUE(tela.passos.contains(QStringLiteral("sem lista")));
}

TEST_F(RastreabilidadeTest, QuarteioViraCaixa)
{
    // Labels standing for the boxes their pieces were quartered into (version 1, reader mode):
    // record 3's side A piece 1 is box 00053101001, which hangs on a hook rack; record 8 was never
    // quartered.
    tela.ctx.versaoControleEstoque = 1;
    tela.ctx.modo = meLeitor;
    tela.ctx.processoEtiqueta = false;
    tela.ctx.reclasProdutosEntrDesossa = 1;
    le(QStringLiteral("R100000000000311"));
    ASSERT_EQ(tela.caixas.size(), 1u) << qPrintable(tela.passos.join(u','));
    EXPECT_EQ(tela.caixas[0].numero_caixa, QStringLiteral("00053101001"));
    ASSERT_TRUE(tela.caixas[0].recusa);
    EXPECT_EQ(tela.caixas[0].recusa->mensagem,
              QStringLiteral("Operação não permitida.\r A Etiqueta lida pertence à Gancheira 100000000000001 !"));

    estado.v_erro = false;
    le(QStringLiteral("R100000000000811"));
    EXPECT_EQ(mensagem(), kMsgSemQuarteio);
    EXPECT_TRUE(tela.caixas.empty());
    EXPECT_FALSE(estado.v_erro);

    // Weighed as such, a traceability label needs the reader and scale mode.
    tela.ctx.processoEtiqueta = true;
    le(QStringLiteral("R100000000000111"));
    EXPECT_EQ(mensagem(), kMsgRastreabilidadeSoLeitorBalanca);
}
