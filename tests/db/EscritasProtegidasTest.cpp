// The writes the logins make only through the server's routines that run with their owner's rights
// (db/routines 300-330), done as the demo station's operator: a piece recorded and reversed, a
// return recorded and reversed, the merges of a grouped-by-lot weighing.
#include "support/BaseDemo.h"

#include <QHash>

using db::Transaction;

// Runs the protected routines as the operator login and checks the results. doDono reads as the
// owner where the operator cannot see the movements.
class EscritasProtegidas : public BaseDemo {
protected:
    // Extra rows go in once per suite, written as admin, before any test of the fixture.
    static void SetUpTestSuite()
    {
        BaseDemo::SetUpTestSuite();
        // stock movements of the boxes the merges copy; a link of a merged box to the weighing
        // that produced it; a second reader weighing of box 500006
        scratch->adminExec(
            "INSERT INTO korva_ven.conta_corrente_produto (sequencial_conta_corrente, data_movimento, codigo_empresa, "
            "  operacao, especie_movimento, tipo_movimento, sequencial_produto, id_lote_entrada, quantidade, "
            "  quantidade2, historico) VALUES "
            "  (990501, sysdate(), 1, 'E', 'ENP', 1, 12, 500032, 20.1, 1, '00052032001'),"
            "  (990502, sysdate(), 1, 'E', 'REC', 1, 12, 4, 19.4, 1, '730000012351');"
            "INSERT INTO korva_pec.pesagem_desossa_saida_auto VALUES (990601, 800002, 500031);"
            "INSERT INTO korva_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso, "
            "  sequencial_produto, id_lote_entrada, data_movimento, forma_entrada, usuario, nome_terminal) "
            "  VALUES (800003, 2001, 3, 0.5, 10, 500006, sysdate(), 'L', 'OPERADOR', 'DESOSSA01')");
    }

    // pkg_gravacao_pesagem.grava_peca with the arguments given by name, NULL for the others
    QString gravaPeca(const QHash<QString, QString>& valores)
    {
        // The argument names are read from the routine's own definition, so every argument is
        // passed by name. Each value is raw SQL text, so strings carry their quotes, and unnamed
        // ones get NULL. For example {"p_peso","54.3"} becomes "p_peso => 54.3".
        QStringList a;
        const QStringList nomes = one("SELECT array_to_string(proargnames, ',') FROM pg_proc "
                                      "WHERE oid = 'pkg_gravacao_pesagem.grava_peca'::regproc")
                                      .split(u',');
        for (const QString& n : nomes)
            a << n + " => " + valores.value(n, "NULL");
        return "SELECT pkg_gravacao_pesagem.grava_peca(" + a.join(", ") + ")";
    }
    QString estorno(const QString& pesagem, const QString& caixa, const QString& quarteio = "null")
    {
        // Without a quartering, the flag is 0 and the id is null. Otherwise the flag is 1 and the
        // id follows, e.g. estorno("990703","990702","990701") ends "1, 990701)".
        return QString("SELECT pkg_estorno_pesagem.estornar_pesagem(%1, %2, 0, null, null, null, null, null, null, "
                       "null, null, null, %3, %4)")
            .arg(pesagem, caixa, quarteio == "null" ? "0" : "1", quarteio);
    }
};

TEST_F(EscritasProtegidas, AReversalUndoesTheWeighingsOfItsBoxAndPutsTheBoxBack)
{
    // Precondition: weighings 800001 and 800003 have four movements between them.
    ASSERT_EQ(doDono("SELECT count(*) FROM korva_ven.conta_corrente_produto WHERE id_pesagem_desossa IN (800001, 800003)"),
              "4");
    // box 500006 was consumed by two reader weighings of order 2001 (committed: the movements are
    // the owner's to read)
    exec(estorno("800001", "500006"));
    EXPECT_EQ(one("SELECT count(*) FROM korva_pec.pesagem_desossa WHERE id_pesagem_desossa IN (800001, 800003)"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM korva_pec.pesagem_desossa WHERE id_pesagem_desossa = 800002"), "1");
    // concat_ws skips nulls, so "0|x" means cancelado is 0 and both cancellation fields are null.
    EXPECT_EQ(one("SELECT concat_ws('|', cancelado, data_cancelamento, usuario_cancelamento, 'x') "
                  "FROM korva_pcp.lote_entrada WHERE id_lote_entrada = 500006"),
              "0|x");
    EXPECT_EQ(doDono("SELECT count(*) FROM korva_ven.conta_corrente_produto WHERE id_pesagem_desossa IN (800001, 800003)"),
              "0");
    // The movements of weighing 800002 are left as they were.
    EXPECT_EQ(doDono("SELECT count(*) FROM korva_ven.conta_corrente_produto WHERE id_pesagem_desossa = 800002"), "2");
}

TEST_F(EscritasProtegidas, APieceQuarteredAndReversed)
{
    const QString b1 = "SELECT b1 FROM korva_pec.registro_abate WHERE id_registro_abate = 1000000000002";
    // The side 2 flag of slaughter record 1000000000002 starts at 0.
    ASSERT_EQ(one(b1), "0");
    Transaction t(*database);
    // a hindquarter (piece 1) of side 2 quartered automatically into box 990702, which it weighs
    exec(gravaPeca({{"p_insere_quarteio", "1"}, {"p_id_quarteio", "990701"}, {"p_id_lote_entrada", "990702"},
                    {"p_numero_caixa", "'00099702003'"}, {"p_codigo_almoxarifado", "20"}, {"p_sequencial_produto", "1"},
                    {"p_id_registro_abate", "1000000000002"}, {"p_banda", "2"}, {"p_tipo_peca", "1"},
                    {"p_tipo_movimento", "2"}, {"p_especie_movimento", "'QUA'"}, {"p_quantidade", "1"},
                    {"p_peso", "54.3"}, {"p_numero", "90"}, {"p_id_pesagem_desossa", "990703"},
                    {"p_id_ordem_producao", "3001"}, {"p_data_movimento", "sysdate()"}, {"p_forma_entrada", "'A'"},
                    {"p_etiqueta_rastreabilidade", "'R100000000000221'"}, {"p_nome_terminal", "'DESOSSA01'"}}));
    // Quartering the piece sets the side's flag to 1 and cancels the box under the operator's
    // name.
    EXPECT_EQ(one(b1), "1");
    EXPECT_EQ(one("SELECT concat_ws('|', cancelado, usuario_cancelamento) FROM korva_pcp.lote_entrada "
                  "WHERE id_lote_entrada = 990702"),
              "1|OPERADOR");
    // The reversal gets the quartering, so its flag is 1.
    exec(estorno("990703", "990702", "990701"));
    EXPECT_EQ(one("SELECT count(*) FROM korva_pec.pesagem_desossa WHERE id_pesagem_desossa = 990703"), "0");
    EXPECT_EQ(one("SELECT concat_ws('|', data_estorno IS NOT NULL, usuario_estorno) FROM korva_pcp.quarteio "
                  "WHERE id_quarteio = 990701"),
              "t|OPERADOR");
    // The reversal puts the side's flag back and returns the box to stock.
    EXPECT_EQ(one(b1), "0");
    EXPECT_EQ(one("SELECT cancelado FROM korva_pcp.lote_entrada WHERE id_lote_entrada = 990702"), "0");
    // the quartering of another box is not this weighing's to reverse
    EXPECT_TRUE(erro(estorno("800002", "500007", "7001")).contains("O quarteio 7001 não é o da caixa"));
}

TEST_F(EscritasProtegidas, TwoPiecesOfOneConfirmationConsumeOneBox)
{
    // The arguments both pieces share: the same box 500008 and weight.
    const QHash<QString, QString> peca{{"p_sequencial_produto", "10"}, {"p_id_ordem_producao", "1001"},
                                       {"p_data_movimento", "sysdate()"}, {"p_forma_entrada", "'A'"},
                                       {"p_id_lote_entrada", "500008"}, {"p_peso", "12.35"}};
    Transaction t(*database);
    // Each call adds its own weighing id and number, and whether the box counts as already
    // consumed.
    auto com = [&](const QString& id, const QString& numero, const QString& jaConsumida) {
        QHash<QString, QString> v = peca;
        v.insert("p_id_pesagem_desossa", id);
        v.insert("p_numero", numero);
        v.insert("p_caixa_ja_consumida", jaConsumida);
        return gravaPeca(v);
    };
    exec(com("990711", "91", "0"));
    {
        // the same box again in a savepoint of the same transaction (a rack's piece)
        db::Savepoint sp(*database);
        // With the flag at 1, the box consumed just above may be weighed again.
        exec(com("990712", "92", "1"));
        sp.release();
    }
    EXPECT_EQ(one("SELECT count(*) FROM korva_pec.pesagem_desossa WHERE id_lote_entrada = 500008"), "2");
    // A third piece with the flag at 0 finds the box consumed and is refused.
    EXPECT_TRUE(erro(com("990713", "93", "0")).contains("Caixa 00052008001 já foi consumida por outra pesagem!"));
}

TEST_F(EscritasProtegidas, AReturnMakesItsBoxWithinWhatTheOrderWeighed)
{
    // box 500007 was weighed at 25.480 in order 2001 (line 2)
    auto retorno = [](const QString& id, const QString& peso, const QString& caixa) {
        // The new box's id also forms its number after the prefix 0009, e.g. 990811 gives
        // '0009990811'.
        return QString("SELECT pkg_retorno_desossa.grava_retorno(%1, 2001, 500007, %2, 3, 0.35, %3, '0009%3', "
                       "'DESOSSA01')")
            .arg(id, peso, caixa);
    };
    Transaction t(*database);
    exec(retorno("990801", "20.480", "990811"));
    // The new box takes the read box's product, takes the quantity and tare given, and is not
    // cancelled.
    EXPECT_EQ(one("SELECT concat_ws('|', numero_caixa, sequencial_produto, peso, quantidade, tara_total, "
                  "tipo_movimento, codigo_almoxarifado, id_endereco_almoxarifado, id_tabela_pcp, producao, desossa, "
                  "cancelado) FROM korva_pcp.lote_entrada WHERE id_lote_entrada = 990811"),
              "0009990811|10|20.480|3|0.35|3|30|301|201|1|1|0");
    // 20.480 already returned plus 5.001 makes 25.481, over the 25.480 weighed, so it is refused.
    EXPECT_TRUE(erro(retorno("990802", "5.001", "990812"))
                    .contains("Atenção! O Peso da Etiqueta Lida: 25.480 é Menor que o Peso de Retorno: 25.481 !"));
    // 20.480 plus 5.000 is exactly 25.480 and is accepted.
    exec(retorno("990803", "5.000", "990813")); // exactly what is left
    EXPECT_TRUE(erro(retorno("990804", "0", "990814")).contains("Peso Zerado(0)!"));
    // Box 500001 never entered boning, so it cannot make a return.
    EXPECT_TRUE(erro("SELECT pkg_retorno_desossa.grava_retorno(990805, 2001, 500001, 1, 1, 0, 990815, '1', 'X')")
                    .contains("Etiqueta inválida, ou não Efetuada a Entrada na Desossa!"));

    // its reversal deletes the return and its box, unless the box left stock
    exec("SELECT pkg_retorno_desossa.estorna_retorno(990803)");
    EXPECT_EQ(one("SELECT count(*) FROM korva_pcp.lote_entrada WHERE id_lote_entrada = 990813"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM korva_pec.entrada_desossa_retorno WHERE id_entrada_desossa_retorno = 990803"), "0");
    // A weighing consumes box 990811, the box of return 990801, so reversing that return is
    // refused.
    exec(gravaPeca({{"p_sequencial_produto", "10"}, {"p_id_ordem_producao", "1001"}, {"p_data_movimento", "sysdate()"},
                    {"p_id_lote_entrada", "990811"}, {"p_peso", "20.4"}, {"p_numero", "94"},
                    {"p_id_pesagem_desossa", "990721"}}));
    EXPECT_TRUE(erro("SELECT pkg_retorno_desossa.estorna_retorno(990801)")
                    .contains("Operação não permitida! Esta Etiqueta foi Cancelada ou Utilizada na Entada Desossa!"));
}

TEST_F(EscritasProtegidas, BoxesOfAPlanningTableMergeIntoTheWeighedBoxAndTheRemainder)
{
    // committed, so that the owner sees the movements; boxes 500031 (19.5) and 500032 (20.1) of table 104 cover 30 kg; 500033 stays
    exec("SELECT pkg_agrupamento_lote.mescla_caixas(ARRAY[500031, 500032], 990901, 30)");
    EXPECT_EQ(one("SELECT count(*) FROM korva_pcp.lote_entrada WHERE id_lote_entrada IN (500031, 500032)"), "0");
    EXPECT_EQ(one("SELECT count(*) FROM korva_pcp.lote_entrada WHERE id_lote_entrada = 500033"), "1");
    // Both new boxes belong to table 104 and product 12, with 11-character numbers, ordered
    // heavier first.
    EXPECT_EQ(one("SELECT string_agg(concat_ws('|', trim_scale(peso), quantidade, sequencial_produto, id_tabela_pcp, usuario_criacao, "
                  "length(numero_caixa)), ';' ORDER BY peso DESC) FROM korva_pcp.lote_entrada "
                  "WHERE id_tabela_pcp = 104 AND id_lote_entrada <> 500033"),
              "30|1|12|104|OPERADOR|11;9.6|1|12|104|OPERADOR|11");
    // each new box has its copy of the newest covering box's movement
    EXPECT_EQ(doDono("SELECT string_agg(concat_ws('|', c.operacao, c.especie_movimento, trim_scale(c.quantidade), "
                     "c.quantidade2, c.historico = l.numero_caixa, c.usuario), ';' ORDER BY c.quantidade DESC) "
                     "FROM korva_ven.conta_corrente_produto c JOIN korva_pcp.lote_entrada l "
                     "ON l.id_lote_entrada = c.id_lote_entrada WHERE l.id_tabela_pcp = 104"),
              "E|ENP|30|1|t|OPERADOR;E|ENP|9.6|1|t|OPERADOR");
    // the link to the weighing that produced the boxes goes to the first new box
    EXPECT_EQ(doDono("SELECT id_lote_entrada FROM korva_pec.pesagem_desossa_saida_auto WHERE id_pesagem_desossa = 800002"),
              "990901");
    // Box 500007 was weighed, so it cannot be merged.
    EXPECT_TRUE(erro("SELECT pkg_agrupamento_lote.mescla_caixas(ARRAY[500033, 500007], 990902, 20)")
                    .contains("O agrupamento só junta caixas em estoque, não pesadas!"));
    EXPECT_TRUE(erro("SELECT pkg_agrupamento_lote.mescla_caixas(ARRAY[500033], 990902, 18.751)")
                    .contains("não cabe nas caixas do grupo"));
    // Boxes 500033 and 500001 do not share a group.
    EXPECT_TRUE(erro("SELECT pkg_agrupamento_lote.mescla_caixas(ARRAY[500033, 500001], 990902, 20)")
                    .contains("não são de um mesmo grupo"));
}

TEST_F(EscritasProtegidas, ReceptionItemsMergeIntoNewItemsWithTheirBoxes)
{
    Transaction t(*database);
    // boxes 3 (20.0) and 4 (19.4) of reception 7001, weighed whole: one item, one box
    exec("SELECT pkg_agrupamento_lote.mescla_itens_recepcao(ARRAY[3, 4], 990951, 39.4)");
    EXPECT_EQ(one("SELECT count(*) FROM korva_ven.item_recepcao_produto WHERE id_item_recepcao_produto IN (70013, 70014)"),
              "0");
    EXPECT_EQ(one("SELECT count(*) FROM korva_pcp.lote_entrada WHERE id_lote_entrada IN (3, 4)"), "0");
    EXPECT_EQ(one("SELECT concat_ws('|', i.peso, i.peso_bruto, i.usuario, l.peso, l.numero_caixa = i.numero_caixa) "
                  "FROM korva_ven.item_recepcao_produto i JOIN korva_pcp.lote_entrada l "
                  "ON l.id_item_recepcao_produto = i.id_item_recepcao_produto WHERE i.id_item_recepcao_produto = 990951"),
              "39.4|39.4|OPERADOR|39.4|t");
    // Reception 7001 is left with a single item of product 12.
    EXPECT_EQ(one("SELECT count(*) FROM korva_ven.item_recepcao_produto WHERE id_recepcao_produto = 7001 "
                  "AND sequencial_produto = 12"),
              "1");
}
