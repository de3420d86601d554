// Own stock labels on the demo plant: the boxes of its stock (own labels of 11 characters with the
// factory code, another producer's labels of 22 characters), read at the demo station for the
// orders of line 2 (raw material 2001) and line 1. Each case runs inside a transaction that is rolled
// back, fixtures written as the owner where no login may write.
#include "reading/EtiquetaCaixa.h"
#include "reading/LocalizaOrdem.h"

#include "BaseLeitura.h"

#include "db/Values.h"

using namespace reading;

namespace {

// One md5 over every stock row's box number, weight, cancelled, shipped, pallet and blocked
// fields, ordered by id, run as the owner. Comparing this single string before and after a run of
// readings shows whether any reading changed the stock.
const QString kBlocoSuiteCaixas = QStringLiteral("select md5(string_agg(concat_ws('|', id_lote_entrada, numero_caixa, peso, "
                                                 "cancelado, expedido, id_pallet, bloqueado), ',' order by id_lote_entrada)) "
                                                 "from korva_pcp.lote_entrada");

} // namespace

class EtiquetaCaixa : public BaseLeitura {
protected:
    ContextoLeitura ctx() const
    {
        ContextoLeitura c;
        c.modo = meLeitor;
        c.versaoControleEstoque = 1;
        c.tipoLeitor = QStringLiteral("S");
        c.produto = QStringLiteral("2001");
        c.codigo_empresa = 1;
        c.id_linha_producao = 2;
        // The boning date is the server's day at midnight, taken from the fixture, so it matches
        // the dates in the demo data whatever the local clock says.
        c.data_desossa = QDateTime(hoje, QTime(0, 0));
        c.nomeTerminal = QStringLiteral("DESOSSA01");
        c.bloqueiaMateriaPrimaVencida = 1;
        c.controlaProducaoTerminal = 1;
        c.localizaMateriaPrimaDesossa = 1;
        c.pecasMaximaGancheira = 6;
        c.id_tabela_pcp = 201;
        c.id_ordem_producao_lista = 2001;
        c.operacao = QStringLiteral("C");
        c.id_ordem_producao = 2001;
        c.id_tabela_pcp_ordem = 201;
        c.codigo_produto_ordem = QStringLiteral("2001");
        c.almoxarifadoDevolucao = 90;
        c.descricaoAlmoxarifadoDevolucao = QStringLiteral("Devolução e Controle de Qualidade");
        c.devolucao = 1;
        c.hoje = hoje;
        // The callback answers true on every call, so each reading here takes the branch that asks
        // for a slaughter date at the destination.
        c.exigeDataAbateDestino = [] { return true; };
        return c;
    }

};

TEST_F(EtiquetaCaixa, CaixaPropriaPreencheEConfirma)
{
    ContextoLeitura c = ctx();
    // Spaces around the code are trimmed before the look-up, as the trimmed numero_caixa checked
    // below shows.
    const CaixaValidada r = ValidaEtiquetaCaixa(*database, c, QStringLiteral(" 00052001001 "));
    ASSERT_FALSE(r.recusa) << qPrintable(r.recusa->mensagem);
    EXPECT_EQ(r.numero_caixa, QStringLiteral("00052001001"));
    EXPECT_EQ(r.id_lote_entrada, 500001);
    EXPECT_EQ(r.id_endereco_almoxarifado, 101);
    EXPECT_EQ(r.produto, QStringLiteral("2001"));
    EXPECT_EQ(r.descricaoProduto, QStringLiteral("Retalho Bovino 80/20"));
    EXPECT_EQ(r.peso, 24.85);
    EXPECT_EQ(r.pecasGancheira, 1);
    EXPECT_EQ(r.acao, AcaoLeitura::Confirma);

    // Reader and scale: the weight is the scale's, the weighing opens.
    c.modo = meLeitorBalanca;
    // This is the same box in the same context, with only the mode changed: the weight is left
    // empty for the scale, and the action opens the weighing instead of confirming.
    const CaixaValidada a = ValidaEtiquetaCaixa(*database, c, QStringLiteral("00052001001"));
    ASSERT_FALSE(a.recusa);
    EXPECT_FALSE(a.peso);
    EXPECT_EQ(a.acao, AcaoLeitura::AbrePesagem);

    // Another producer's label: the box number cut out of characters 11 to 22.
    c.modo = meLeitor;
    // The mode goes back to reader and the product is set again, so only the label differs from
    // the first reading.
    c.produto = QStringLiteral("2001");
    const CaixaValidada t = ValidaEtiquetaCaixa(*database, c, QStringLiteral("0107891234730000012345"));
    ASSERT_FALSE(t.recusa) << qPrintable(t.recusa->mensagem);
    EXPECT_EQ(t.numero_caixa, QStringLiteral("730000012345"));
    EXPECT_EQ(t.peso, 25.2);
    EXPECT_EQ(t.v_tipo_recepcao, QStringLiteral("R"));
    EXPECT_EQ(t.id_carcaca_pesagem, 0); // set to 1 only for the carcass look-up
}

// Each case pairs a code and a context change with the refusal it must give: its message, font
// size, form of display and whether it counts as an error. The case's transaction is rolled back
// at the end.
TEST_F(EtiquetaCaixa, TabelaDeRecusas)
{
    // Fixtures: a layout of 10 characters whose items ask for 11 (a label read without its
    // factory code), a layout taking 12 characters whole (a search text reaches the statements), box 500006 back in stock although weighed, box 500003 with SIF 9999, box
    // 500004 weighing 0, box 500002 traced to 5, box 500005 from a return still open.
    comoDono("INSERT INTO korva_pcp.parametro_codigo_barras (id_parametro_codigo_barras, descricao, campo_chave) "
             "VALUES (9, 'Sem fábrica', 10), (10, 'Texto livre', 12);"
             "INSERT INTO korva_pcp.item_parametro_codigo_barras (id_item_parametro_codigo_barras, "
             "  id_parametro_codigo_barras, coluna_relacionada, posicao, qtd_digitos) "
             "VALUES (91, 9, 'NUMERO_CAIXA', 1, 8), (92, 9, 'CODIGO_FABRICA', 9, 3), (93, 10, 'NUMERO_CAIXA', 1, 12);"
             "SELECT pkg_lote_entrada.v_setando_expedido_cancelado(1);"
             "UPDATE korva_pcp.lote_entrada SET cancelado = 0 WHERE id_lote_entrada = 500006;"
             "UPDATE korva_pcp.lote_entrada SET codigo_sif = 9999, id_pallet = NULL WHERE id_lote_entrada = 500003;"
             "UPDATE korva_pcp.lote_entrada SET peso = 0, id_pallet = NULL WHERE id_lote_entrada = 500004;"
             "UPDATE korva_pcp.lote_entrada SET id_rastreio_origem = 5 WHERE id_lote_entrada = 500002;"
             "UPDATE korva_pcp.lote_entrada SET especie_movimento = 'DEV', liberado = 0, id_pallet = NULL "
             " WHERE id_lote_entrada = 500005;");
    // The hash is taken after the fixtures are written, so the final comparison covers only what
    // the readings might change.
    const QString antes = doDono(kBlocoSuiteCaixas);

    // The expiry date is the day before the server's day, written day/month/year as it appears in
    // the expected message.
    const QString vencida = QDate(hoje).addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
    // erro tells whether the refusal ends the reading. Only the version 2 raw-material case
    // expects false.
    struct Caso {
        const char* nome;
        QString codigo;
        std::function<void(ContextoLeitura&)> ajusta;
        QString mensagem;
        int tamanho;
        FormaRecusa forma;
        bool erro;
    };
    // This leaves the context as ctx() built it.
    const auto nada = [](ContextoLeitura&) {};
    // The code's length picks the layout. The 10-character code meets fixture layout 9, whose
    // items reach character 11, so it is refused as an invalid code rather than an unknown label.
    // Fixture layout 10 takes 12 characters whole, so the 12-character quoted text goes to the
    // look-up and is simply not found.
    const Caso casos[] = {
        {"sem layout", QStringLiteral("0005200100111"), nada, kMsgEtiquetaInexistente, 24, FormaRecusa::Painel, true},
        {"layout de 8 sem a caixa", QStringLiteral("00052001"), nada, kMsgEtiquetaInexistente, 24, FormaRecusa::Painel, true},
        {"sem o código da fábrica", QStringLiteral("0005200100"), nada, kMsgCodigoInvalido, 24, FormaRecusa::Painel, true},
        {"terceiro desconhecido", QStringLiteral("0107891234739999999999"), nada, kMsgEtiquetaInexistente, 24,
         FormaRecusa::Painel, true},
        {"já pesada", QStringLiteral("00052006001"), nada, kMsgJaLidaDesossa, 24, FormaRecusa::Painel, true},
        {"vencida", QStringLiteral("00052008001"), nada,
         QStringLiteral("Operação não permitida! Produto com data validade vencida (") + vencida + QStringLiteral(")! Verifique!"),
         20, FormaRecusa::MostraMensagem, true},
        {"vencida no pallet", QStringLiteral("00052008001"), [](ContextoLeitura& c) { c.vLendoPallet = true; },
         QStringLiteral("Operação não permitida! Produto com data validade vencida (") + vencida
             + QStringLiteral(") dentro deste Pallet! Verifique!"),
         20, FormaRecusa::MostraMensagem, true},
        {"bloqueada", QStringLiteral("00052009001"), nada,
         QStringLiteral("Operação não permitida! Esse produto foi bloqueado pelo Setor: 1-Controle de Qualidade! "
                        "Pelo motivo: 1-Temperatura acima do limite! Verifique!"),
         20, FormaRecusa::MostraMensagem, true},
        {"SIF", QStringLiteral("00052003001"), [](ContextoLeitura& c) {
             // This moves the context to order 1001, whose raw-material lot belongs to SIF 2485,
             // against box 500003 now under SIF 9999.
             c.id_tabela_pcp = 101; c.id_ordem_producao_lista = 1001; c.id_ordem_producao = 1001; },
         QStringLiteral("Não é permitido gravar o SIF 9999!\r\nO lote de Matéria-Prima 1001, da Ordem de Produção 101 "
                        "pertence ao SIF 2485!"),
         25, FormaRecusa::MostraMensagem, true},
        {"recepção da ordem, caixa sem", QStringLiteral("00052001001"), [](ContextoLeitura& c) { c.id_recepcao_produto_ordem = 7001; },
         QStringLiteral("Esta etiqueta não possui entrada de Recepção Física e a matéria-prima está com a Recepção ( 7001) "),
         12, FormaRecusa::Painel, true},
        {"recepção divergente", QStringLiteral("0107891234730000012345"), [](ContextoLeitura& c) { c.id_recepcao_produto_ordem = 7002; },
         QStringLiteral("Esta etiqueta possui entrada de Recepção Física (7001) e a matéria-prima Informada está com à ( 7002) "),
         12, FormaRecusa::Painel, true},
        {"caixa de gancheira lida só", QStringLiteral("00053101001"), nada,
         QStringLiteral("Operação não permitida.\r A Etiqueta lida pertence à Gancheira 100000000000001 !"), 24,
         FormaRecusa::Painel, true},
        {"peso zero", QStringLiteral("00052004001"), nada,
         QStringLiteral("Atenção, peso do produto não pode ser menor ou igual a zero! Verifique!"), 20,
         FormaRecusa::MostraMensagem, true},
        {"peças acima do máximo", QStringLiteral("00052001001"), [](ContextoLeitura& c) { c.pecasMaximaGancheira = 0; },
         QStringLiteral("Operação não Permitida! A Quantidade de Peças da Etiqueta é maior que a Quantidade Máxima "
                        "Configurada nos Parâmetros da Produção."),
         20, FormaRecusa::MostraMensagem, true},
        {"versão 2, fora das OP ativas", QStringLiteral("00052021001"), [](ContextoLeitura& c) {
             c.versaoControleEstoque = 2; c.id_linha_producao = 1; },
         QStringLiteral("Este Produto não está cadastrado como Matéria-Prima em nenhuma das OP Ativas! Verifique!"), 20,
         FormaRecusa::MostraMensagem, false},
        {"injeção", QStringLiteral("x' OR '1'='1"), nada, kMsgEtiquetaInexistente, 24, FormaRecusa::Painel, true},
        {"devolução em aberto", QStringLiteral("00052005001"), nada,
         QStringLiteral("Operação não permitida! Esta etiqueta é de origem \"Devolução\" e a mesma encontra-se em aberto! "
                        "É necessário concluir a Devolução para efetuar a saida desta etiqueta!"),
         20, FormaRecusa::MostraMensagem, true},
        {"rastreio divergente", QStringLiteral("00052002001"), [](ContextoLeitura& c) { c.id_recepcao_item_rastreado = 1; },
         QStringLiteral("Operação não permitida! Rastreio da Ordem de Produção esta divergente do rastreio da etiqueta Lida ( 5 ) !"),
         20, FormaRecusa::MostraMensagem, true},
        {"sem rastreio", QStringLiteral("00052001001"), [](ContextoLeitura& c) { c.id_recepcao_item_rastreado = 1; },
         QStringLiteral("Operação não permitida! Etiqueta lida não possui o Rastreio informado !"), 20,
         FormaRecusa::MostraMensagem, true},
    };
    // Every case gets a fresh context. ASSERT_TRUE stops the loop at the first case that is not
    // refused, before recusa is dereferenced.
    for (const Caso& caso : casos) {
        ContextoLeitura c = ctx();
        caso.ajusta(c);
        const CaixaValidada r = ValidaEtiquetaCaixa(*database, c, caso.codigo);
        ASSERT_TRUE(r.recusa) << caso.nome;
        EXPECT_EQ(r.recusa->mensagem, caso.mensagem) << caso.nome;
        EXPECT_EQ(r.recusa->tamanhoFonte, caso.tamanho) << caso.nome;
        EXPECT_EQ(r.recusa->forma, caso.forma) << caso.nome;
        EXPECT_EQ(r.erro(), caso.erro) << caso.nome;
        // A refused label must never lead to confirming or opening a weighing.
        EXPECT_EQ(r.acao, AcaoLeitura::Nenhuma) << caso.nome;
    }
    // An unchanged hash means that none of the refusals above wrote to the stock rows.
    EXPECT_EQ(doDono(kBlocoSuiteCaixas), antes) << "a refused label changed the stock";
}

// These are readings that a rule flags but does not stop, or that pass because a rule is switched
// off or the box is read in its own context.
TEST_F(EtiquetaCaixa, RecusasQueDeixamALeituraBoa)
{
    // In reader and scale mode the weighing still opens after the raw-material rules of version 2.
    ContextoLeitura c = ctx();
    c.versaoControleEstoque = 2;
    c.id_linha_producao = 1;
    c.modo = meLeitorBalanca;
    // The box that the table refuses without error under version 2 still opens the weighing in
    // reader-and-scale mode, and it marks the hook rack.
    const CaixaValidada r = ValidaEtiquetaCaixa(*database, c, QStringLiteral("00052021001"));
    ASSERT_TRUE(r.recusa);
    EXPECT_FALSE(r.erro());
    EXPECT_TRUE(r.recusa->marcaGancheira);
    EXPECT_EQ(r.acao, AcaoLeitura::AbrePesagem);

    // Expired with the line's blocking off is read.
    c = ctx();
    // With blocking off, the box refused in the table as expired (00052008001) is confirmed.
    c.bloqueiaMateriaPrimaVencida = 0;
    const CaixaValidada v = ValidaEtiquetaCaixa(*database, c, QStringLiteral("00052008001"));
    EXPECT_FALSE(v.recusa);
    EXPECT_EQ(v.acao, AcaoLeitura::Confirma);

    // A box of a hook rack is read as part of its rack.
    c = ctx();
    // Reading a hook rack with product 1001 accepts the box that the table refuses as belonging to
    // rack 100000000000001. The result carries carcass weighing 70003, side 1 and that carcass's
    // quality.
    c.lendo_gancheira = true;
    c.produto = QStringLiteral("1001");
    const CaixaValidada g = ValidaEtiquetaCaixa(*database, c, QStringLiteral("00053101001"));
    EXPECT_FALSE(g.recusa) << qPrintable(g.recusa->mensagem);
    EXPECT_EQ(g.id_carcaca_pesagem, 70003);
    EXPECT_EQ(g.banda, 1);
    ASSERT_TRUE(g.carcaca);
    EXPECT_EQ(db::numberOf(g.carcaca->id_qualidade), 1);
    // The limit is read from age 2's meses_fim in the database, so the check follows the demo data
    // instead of a fixed number.
    EXPECT_EQ(g.maximoMesesCronologia, db::numberOf(one("select meses_fim from korva_pec.idade where id_idade = 2")));
}

// This covers the general stock check that VerificaEtiquetaEstoque runs on its own, with the
// quartering flag passed per case. Every refusal here clears the label field.
TEST_F(EtiquetaCaixa, RamoGeralDoEstoque)
{
    const QString antes = doDono(kBlocoSuiteCaixas);
    struct Caso {
        const char* nome;
        QString codigo;
        int modo;
        bool quarteio;
        QString mensagem; // empty: no refusal
        int tamanho;
    };
    // With quartering on, an unknown box is reported as another product's label. The product part
    // of its message is left empty, which is why there is a double space before the dash.
    const Caso casos[] = {
        {"leitor sem estoque", QStringLiteral("00059999001"), meLeitor, false, kMsgNaoLocalizadaEstoque, 27},
        {"comprimento sem layout", QStringLiteral("123"), meLeitorBalanca, false, kMsgNaoLocalizadaEstoque, 27},
        {"quarteio automático", QStringLiteral("00059999001"), meLeitor, true,
         QStringLiteral("Etiqueta não pertence ao produto selecionado! Etiqueta do produto  - "), 18},
        {"almoxarifado devolução", QStringLiteral("00052010001"), meLeitor, false,
         QStringLiteral("Operação não Permitida! Etiqueta se Encontra no Almoxarifado Devolução: \"Devolução e Controle de "
                        "Qualidade\".\r\n É Necessário Finalizar o Controle de Qualidade para Transferir esta Etiqueta para o "
                        "Almoxarifado de Produção!"),
         18},
        {"outro produto", QStringLiteral("00052023001"), meLeitor, false,
         QStringLiteral("Etiqueta não pertence ao produto selecionado! Etiqueta do produto 2002 - Acém Bovino Resfriado"), 18},
        {"caixa do produto", QStringLiteral("00052001001"), meLeitor, false, {}, 0},
    };
    for (const Caso& caso : casos) {
        ContextoLeitura c = ctx();
        c.modo = caso.modo;
        const EtiquetaEstoque r = VerificaEtiquetaEstoque(*database, c, caso.codigo, caso.quarteio);
        // An empty expected message means the label must pass; continue skips the refusal checks.
        if (caso.mensagem.isEmpty()) {
            EXPECT_FALSE(r.recusa) << caso.nome;
            continue;
        }
        ASSERT_TRUE(r.recusa) << caso.nome;
        EXPECT_EQ(r.recusa->mensagem, caso.mensagem) << caso.nome;
        EXPECT_EQ(r.recusa->tamanhoFonte, caso.tamanho) << caso.nome;
        EXPECT_EQ(r.recusa->limpeza, LimpezaLeitura::Etiqueta) << caso.nome;
    }
    // The refusals in the loop must leave the stock hash unchanged.
    EXPECT_EQ(doDono(kBlocoSuiteCaixas), antes);

    // A box on a pallet that is dismantled when read: the pallet lets its boxes go.
    ContextoLeitura c = ctx();
    c.produto = QStringLiteral("2002");
    const EtiquetaEstoque p = VerificaEtiquetaEstoque(*database, c, QStringLiteral("00052021001"), false);
    EXPECT_FALSE(p.recusa);
    EXPECT_TRUE(p.desmontouPallet);
    EXPECT_EQ(doDono("select count(*) from korva_pcp.lote_entrada where id_pallet = 900002"), QStringLiteral("0"));
    EXPECT_NE(doDono("select data_desmontagem from korva_pcp.pallet where id_pallet = 900002"), QStringLiteral("<null>"));
}
