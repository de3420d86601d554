// The server routines and triggers the module relies on: their effect on the rows, and that a
// rollback of the calling transaction undoes it. The routines a login may call run as the demo
// station's operator, with the privileges every login of the suite has (ServerRoutines); the
// server's inner routines and triggers, which only the owner's routines reach, and the fixtures
// that write what no login may write, run as the cluster owner (ServerRoutinesAsOwner). Rows the
// server stamps with the user carry the session's user either way.
#include "support/BaseDemo.h"

#include <QRegularExpression>

using db::Query;
using db::Transaction;

// Fixture connected as the demo station's operator; traduz lets each test check the text the
// operator would see instead of the raw server message.
class ServerRoutines : public BaseDemo {
protected:
    // The text the operator would see for a server error.
    QString traduz(const QString& textoDoServidor)
    {
        // The server text goes in as a parameter, so quotes and line breaks in it reach the
        // routine as they are.
        Query q(*database);
        q.setSQL("select pkg_erro.mensagem_erro(:1) mensagem from dual");
        q.ParamByName("1").setString(textoDoServidor);
        q.Open();
        return q.FieldByName("MENSAGEM").AsString();
    }
};

class ServerRoutinesAsOwner : public ServerRoutines {
protected:
    // Only the login changes; everything else, traduz included, is inherited.
    QString login() const override { return QStringLiteral("postgres"); }
};

// A weighing of order 2001 (line "Industrializados") consuming box 500001.
static const char* kPesagemComCaixa =
    "insert into korva_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso, "
    "sequencial_produto, id_lote_entrada, data_movimento, forma_entrada, etiqueta_rastreabilidade, usuario, "
    "nome_terminal) values (990001, 2001, 3, 24.850, 10, 500001, sysdate(), 'L', '00052001001', 'OPERADOR', 'DESOSSA01')";

TEST_F(ServerRoutinesAsOwner, RollbackOfTheCallerUndoesEveryRoutine)
{
    // Each case names the routine and gives an optional setup, the call, a probe query and the
    // probe's value right after the call.
    struct Caso {
        const char* rotina;
        const char* preparo;  // run first, in the same transaction (may be empty)
        const char* chamada;
        const char* sonda;    // what the routine changes
        const char* esperado; // the probe inside the transaction, after the call
    };
    // For example, set_empresa(2) makes get_empresa() return 2, and the weighing trigger case
    // expects 2 movements: an entry and an exit for the consumed box.
    const Caso casos[] = {
        {"pkg_korva.set_empresa", "", "select pkg_korva.set_empresa(2)", "select pkg_korva.get_empresa()", "2"},
        {"pkg_rpl.enable_replication_mode", "", "select pkg_rpl.enable_replication_mode()",
         "select pkg_rpl.replication_mode()::int", "1"},
        {"pkg_lote_entrada.v_setando_expedido_cancelado", "",
         "select pkg_lote_entrada.v_setando_expedido_cancelado(1)",
         "select pkg_lote_entrada.v_setando_expedido_cancelado()", "1"},
        {"pkg_historico_horas_tabela_pcp.ativa_desativa", "",
         "select pkg_historico_horas_tabela_pcp.ativa_desativa(101, 'Produção Finalizada', 'E')",
         "select pkg_historico_horas_tabela_pcp.situacao_historico(101)", "S"},
        {"pkg_lote_entrada.incluir_conta_corrente", "",
         "select pkg_lote_entrada.incluir_conta_corrente(sysdate(), 'ENP', 500001, 24.85, null, 1, null, 0, 0, 0, "
         "pkg_korva.get_empresa(), 3, 1, 1, 10, 0, 0, 'S', null)",
         "select count(*) from korva_ven.conta_corrente_produto where id_lote_entrada = 500001", "1"},
        {"movimentos da pesagem (gatilho)", "", kPesagemComCaixa,
         "select count(*) from korva_ven.conta_corrente_produto where id_pesagem_desossa = 990001", "2"},
        {"pkg_quarteio.gerar_quarteio_automatico",
         "insert into korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, quantidade, "
         "codigo_almoxarifado, tipo_movimento, especie_movimento) values (990101, '00099101001', 1, 54.3, 1, 10, 2, 'QUA');"
         "insert into korva_pcp.quarteio (id_quarteio, id_lote_entrada, id_registro_abate, banda, tipo_peca, origem) "
         "values (990201, 990101, 1000000000001, 1, 1, 'D')",
         "select pkg_quarteio.gerar_quarteio_automatico(1000000000001, 1, 990201, 1)",
         "select a1 from korva_pec.registro_abate where id_registro_abate = 1000000000001", "1"},
        {"pkg_quarteio.estornar_quarteio_automatico",
         "update korva_pcp.quarteio set data_estorno = sysdate(), usuario_estorno = 'OPERADOR' where id_quarteio = 7001",
         "select pkg_quarteio.estornar_quarteio_automatico(1000000000003, 1)",
         "select a1 from korva_pec.registro_abate where id_registro_abate = 1000000000003", "0"},
        {"pkg_pallet.desmontar_pallet", "", "select pkg_pallet.desmontar_pallet(900001, 1)",
         "select count(*) from korva_pcp.lote_entrada where id_pallet = 900001", "0"},
        {"pkg_parametro_balanca_item.setar_porta_serial_balanca", "",
         "select pkg_parametro_balanca_item.setar_porta_serial_balanca(11, ' com7 ')",
         "select porta from korva_pcp.parametro_balanca_item where id_parametro_balanca_item = 11", "COM7"},
        {"pkg_layout_exp.setar_data_utilizacao", "", "select pkg_layout_exp.setar_data_utilizacao(10)",
         "select count(*) from korva_ven.layout_exp where id_layout_exp = 10 and data_ultima_utilizacao is not null", "1"},
        {"pkg_item_pedido_lote.atualiza_item_pedido",
         "insert into korva_ven.item_pedido_lote values (777, 90021);"
         "update korva_pcp.lote_entrada set id_item_pedido_lote = 777 where id_lote_entrada in (500001, 500002)",
         "select pkg_item_pedido_lote.atualiza_item_pedido(90021)",
         "select quantidade_atendida || '/' || peso_atendido from korva_ven.item_pedido where sequencial_item_pedido = 90021",
         "2/50.170"},
        {"pkg_pesagem_desossa.inserir_registro_capote",
         "insert into korva_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso, sequencial_produto, "
         "data_movimento, forma_entrada, etiqueta_rastreabilidade, id_registro_abate, banda) "
         "values (990002, 1001, 1, 53.9, 1, sysdate(), 'A', 'R100000000000211', 1000000000002, 1)",
         "select pkg_pesagem_desossa.inserir_registro_capote(990002)",
         "select count(*) from korva_pec.registro_capote where id_pesagem_desossa = 990002", "1"},
        {"caixa do item de recepção (gatilho)", "",
         "insert into korva_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto, sequencial_produto, "
         "peso, quantidade, codigo_almoxarifado) values (990301, 7001, 10, 25.5, 1, 10)",
         "select count(*) from korva_pcp.lote_entrada where id_item_recepcao_produto = 990301", "1"},
        {"replicação das caixas (gatilho)", "",
         "update korva_pcp.lote_entrada set peso = 24.9 where id_lote_entrada = 500002",
         "select count(*) from korva.replicacao_pendente where tabela = 'KORVA_PCP.LOTE_ENTRADA' and chave = '500002'", "1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.rotina);
        // The probe's value before the transaction, checked again after the rollback.
        const QString antes = one(c.sonda);
        // If the probe already had the expected value, the case would prove nothing about the
        // call, so the test stops here.
        ASSERT_NE(antes, c.esperado);
        {
            Transaction t(*database);
            // An empty preparo is skipped by testing its first character.
            if (*c.preparo)
                exec(c.preparo);
            exec(c.chamada);
            EXPECT_EQ(one(c.sonda), c.esperado);
        } // rolled back
        // This equals antes only if the end of the Transaction undid both the setup and the call.
        EXPECT_EQ(one(c.sonda), antes);
    }
}

TEST_F(ServerRoutinesAsOwner, ErrorTextsForTheOperator)
{
    // One transaction wraps every case, so nothing they write outlives the test.
    Transaction t(*database);
    struct Caso {
        const char* instrucao;
        const char* esperado; // a prefix of the text shown
    };
    // Each expected text is a prefix: the case of a product still in use stops at "KORVA_" because
    // the referencing table is left open.
    const Caso casos[] = {
        {"insert into korva_ven.produto (sequencial_produto, codigo_produto, descricao) values (1, 9999, 'X')",
         "Registro duplicado em KORVA_VEN.PRODUTO: já existe um registro com SEQUENCIAL_PRODUTO = 1."},
        {"insert into korva_pcp.lote_entrada (id_lote_entrada, sequencial_produto) values (990500, 12345)",
         "Registro não encontrado: SEQUENCIAL_PRODUTO = 12345, informado em KORVA_PCP.LOTE_ENTRADA, não existe em "
         "KORVA_VEN.PRODUTO."},
        {"delete from korva_ven.produto where sequencial_produto = 10",
         "Registro em uso: KORVA_VEN.PRODUTO com SEQUENCIAL_PRODUTO = 10 ainda é referenciado em KORVA_"},
        {"insert into korva_pcp.lote_entrada (id_lote_entrada) values (990501)",
         "Campo obrigatório não informado: SEQUENCIAL_PRODUTO de KORVA_PCP.LOTE_ENTRADA."},
        {"insert into korva_ven.conta_corrente_produto (sequencial_conta_corrente, data_movimento, operacao) "
         "values (990, sysdate(), 'X')",
         "Valor não permitido em KORVA_VEN.CONTA_CORRENTE_PRODUTO: a operação deve ser E (entrada) ou S (saída)."},
        // application texts pass unchanged, without the server's prefix and context lines
        {"select pkg_historico_horas_tabela_pcp.ativa_desativa(99999, 'x', 'E')",
         "Ordem de Produção 99999 não encontrada!"},
        {"select pkg_lote_entrada.incluir_conta_corrente(sysdate(), null, null, 1, 1, null, null, 0, 0, 0, 1, null, 1, "
         "null, null, 0, 0, 'X', null)",
         "Operação de conta corrente inválida: \"X\" (use E ou S)!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.instrucao);
        const QString servidor = erro(c.instrucao);
        // A libpq error message begins with "ERROR:" and two spaces; this checks that erro
        // returned a server error at all before it is translated.
        ASSERT_TRUE(servidor.startsWith("ERROR:  ")) << servidor.toStdString();
        const QString texto = traduz(servidor);
        EXPECT_TRUE(texto.startsWith(QString::fromUtf8(c.esperado))) << texto.toStdString();
        // The translated text must be a single line, without the server's detail and context
        // lines.
        EXPECT_FALSE(texto.contains('\n')) << texto.toStdString();
    }
    // texts that are no server error pass as they are
    EXPECT_EQ(traduz("Sequence korva_pcp.sq_nada não existe!"), "Sequence korva_pcp.sq_nada não existe!");
    // The prefix is stripped and everything from the first line break on, here a CRLF and a hint,
    // is dropped.
    EXPECT_EQ(traduz("ERROR:  Caixa bloqueada\r\nHINT:  verifique"), "Caixa bloqueada");
    // A NULL argument gives NULL, which one shows as "<null>".
    EXPECT_EQ(one("select pkg_erro.mensagem_erro(null)"), "<null>");
}

TEST_F(ServerRoutinesAsOwner, StateOfThePlanningTables)
{
    struct Caso {
        int tabela;
        const char* situacao;
        const char* historico;
    };
    // Table 103 has no history and table 99999 does not exist; whatever is missing reads as NULL.
    const Caso casos[] = {
        {101, "Iniciada", "A"}, {103, "Programada", "<null>"}, {104, "Iniciada", "D"},
        {202, "Iniciada", "S"}, {99999, "<null>", "<null>"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela);
        const QString id = QString::number(c.tabela);
        EXPECT_EQ(one("select pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(" + id + ")"), c.situacao);
        EXPECT_EQ(one("select pkg_historico_horas_tabela_pcp.situacao_historico(" + id + ")"), c.historico);
    }
    Transaction t(*database);
    // Inside the transaction, table 101 set to 'C' reads as concluded, and visualizaopturno then
    // returns NULL for it.
    exec("update korva_pcp.tabela_pcp set situacao = 'C' where id_tabela_pcp = 101");
    EXPECT_EQ(one("select pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(101)"), "Concluída");
    EXPECT_EQ(one("select pkg_linha_producao.visualizaopturno(101, 1, 'M')"), "<null>");
}

TEST_F(ServerRoutines, StartingAndStoppingAPlanningTable)
{
    // All steps share one transaction, so each call sees the history that the earlier calls wrote.
    Transaction t(*database);
    // (type, resulting state) in turn on table 103, which production control never started
    const std::pair<const char*, const char*> passos[] = {
        {"E", "E"}, {"E", "D"}, {"S", "S"}, {"E", "A"}, {"e", "S"}, {"A", "A"}, {"A", "D"}};
    // The same type can lead to different states, e.g. "E" first gives E and then D, so the result
    // depends on the history before the call; a lowercase "e" is accepted.
    for (const auto& [tipo, estado] : passos) {
        SCOPED_TRACE(tipo);
        exec(QString("select pkg_historico_horas_tabela_pcp.ativa_desativa(103, 'Motivo %1', '%1')").arg(tipo));
        EXPECT_EQ(one("select pkg_historico_horas_tabela_pcp.situacao_historico(103)"), estado);
    }
    // Through all the steps, table 103 reads as started.
    EXPECT_EQ(one("select pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(103)"), "Iniciada");
    // only the newest period is open; every earlier one ended with its reason and user
    EXPECT_EQ(one("select count(*) from korva_pcp.historico_horas_tabela_pcp where id_tabela_pcp = 103 and data_fim is null"), "1");
    // Seven calls open seven periods; all but the newest, 7 − 1 = 6, must be closed with a
    // "Motivo" reason by OPERADOR.
    EXPECT_EQ(one("select count(*) from korva_pcp.historico_horas_tabela_pcp where id_tabela_pcp = 103 "
                  "and data_fim is not null and motivo like 'Motivo %' and usuario_fim = 'OPERADOR'"), "6");
    // Any other type is refused with a readable message.
    EXPECT_TRUE(traduz(erro("select pkg_historico_horas_tabela_pcp.ativa_desativa(103, 'x', 'Q')"))
                    .startsWith("Tipo de ativação inválido: Q"));
}

TEST_F(ServerRoutinesAsOwner, StockAccountMovementsOfAWeighing)
{
    Transaction t(*database);
    // Inserting the weighing is enough, since the server writes the movements. In the expected
    // rows, concat_ws drops NULLs, which is why the entry, which has no box, has one field fewer
    // than the exit.
    exec(kPesagemComCaixa);
    // the weighed product enters the line's production warehouse; the box leaves its warehouse
    EXPECT_EQ(one("select string_agg(concat_ws('|', operacao, sequencial_produto, quantidade, quantidade2, "
                  "codigo_almoxarifado, id_linha_producao, id_lote_entrada, codigo_empresa), ';' order by operacao) "
                  "from korva_ven.conta_corrente_produto where id_pesagem_desossa = 990001"),
              "E|10|24.850|1|30|2|1;S|10|24.850|1|10|1|500001|1");
    // Both links on the weighing point at movements of the right operation, so the joins yield
    // exactly one row.
    EXPECT_EQ(one("select count(*) from korva_pec.pesagem_desossa p join korva_ven.conta_corrente_produto e "
                  "on e.sequencial_conta_corrente = p.sq_conta_corrente_entrada and e.operacao = 'E' "
                  "join korva_ven.conta_corrente_produto s on s.sequencial_conta_corrente = p.sq_conta_corrente_saida "
                  "and s.operacao = 'S' where p.id_pesagem_desossa = 990001"),
              "1");
    // without a box only the entry is written
    exec("insert into korva_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso, sequencial_produto, "
         "data_movimento, forma_entrada) values (990003, 2001, 4, 12.5, 10, sysdate(), 'B')");
    // "t|t": the entry link is set and the exit link is empty.
    EXPECT_EQ(one("select concat_ws('|', sq_conta_corrente_entrada is not null, sq_conta_corrente_saida is null) "
                  "from korva_pec.pesagem_desossa where id_pesagem_desossa = 990003"),
              "t|t");
    // the reversal of a weighing: links cleared, movements deleted, weighing deleted
    exec("update korva_pec.pesagem_desossa set sq_conta_corrente_entrada = null, sq_conta_corrente_saida = null "
         "where id_pesagem_desossa = 990001 and (sq_conta_corrente_saida is not null or sq_conta_corrente_entrada is not null)");
    // The movements are deleted only after the weighing's links to them have been cleared.
    exec("delete from korva_ven.conta_corrente_produto where id_pesagem_desossa = 990001 and operacao = 'S'");
    exec("delete from korva_ven.conta_corrente_produto where id_pesagem_desossa = 990001 and operacao = 'E'");
    // erro returns an empty string when the statement succeeds, so this weighing can be deleted
    // once its movements are gone.
    EXPECT_EQ(erro("delete from korva_pec.pesagem_desossa where id_pesagem_desossa = 990001"), "");
    // a weighing deleted with its links in place takes its movements with it
    EXPECT_EQ(erro("delete from korva_pec.pesagem_desossa where id_pesagem_desossa = 990003"), "");
    // No movement of either weighing remains.
    EXPECT_EQ(one("select count(*) from korva_ven.conta_corrente_produto where id_pesagem_desossa in (990001, 990003)"), "0");
}

TEST_F(ServerRoutinesAsOwner, StockAccountWriterTakesWhatTheBoxKnows)
{
    Transaction t(*database);
    // the clock stands still, so the movement's stamp is the instant of the call (no second may pass between)
    exec("set local korva.agora = '2026-12-15 08:00:00'");
    // The null date, product and warehouse are taken from box 500023, and the lowercase 's' is
    // stored as S.
    const QString id = one("select pkg_lote_entrada.incluir_conta_corrente(null, null, 500023, 20.12, null, null, null, "
                           "0, 0, 0, null, null, 1, null, null, 0, 0, 's', null)");
    // usuario is compared with session_user, so the check holds whichever login the test connects
    // as.
    EXPECT_EQ(one("select concat_ws('|', operacao, especie_movimento, tipo_movimento, sequencial_produto, historico, "
                  "codigo_almoxarifado, id_linha_producao, id_parametro_lote, codigo_empresa, usuario, "
                  "data_movimento = '2026-12-15 08:00:00') from korva_ven.conta_corrente_produto where sequencial_conta_corrente = " + id),
              "S|ENP|1|11|00052023001|10|1|3|1|" + one("select session_user") + "|t");
}

TEST_F(ServerRoutinesAsOwner, PiecesReadOnTheSlaughterRecord)
{
    Transaction t(*database);
    // b3 is the flag that the expected values read for piece 3 of side 2 of record 1000000000001.
    const QString b3 = "select b3 from korva_pec.registro_abate where id_registro_abate = 1000000000001";
    // a weighing of a traceability label marks its piece (side 2, piece 3)
    exec("insert into korva_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, numero, peso, sequencial_produto, "
         "data_movimento, forma_entrada, etiqueta_rastreabilidade, id_registro_abate, banda) "
         "values (990004, 1002, 1, 61.2, 2, sysdate(), 'A', 'R100000000000123', 1000000000001, 2)");
    EXPECT_EQ(one(b3), "1");
    // Deleting the weighing clears the flag again.
    exec("delete from korva_pec.pesagem_desossa where id_pesagem_desossa = 990004");
    EXPECT_EQ(one(b3), "0");

    // an automatic quartering marks its piece and puts its box in stock
    exec("insert into korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, peso, quantidade, "
         "codigo_almoxarifado, tipo_movimento, especie_movimento) values (990102, '00099102001', 2, 60.8, 1, 10, 2, 'QUA')");
    exec("insert into korva_pcp.quarteio (id_quarteio, id_lote_entrada, id_registro_abate, banda, tipo_peca, origem) "
         "values (990202, 990102, 1000000000001, 2, 3, 'D')");
    // The quartering row exists first; the routine then marks the piece and writes the box's stock
    // entry.
    exec("select pkg_quarteio.gerar_quarteio_automatico(1000000000001, 2, 990202, 2)");
    EXPECT_EQ(one(b3), "1");
    EXPECT_EQ(one("select sequencial_produto from korva_pcp.quarteio where id_quarteio = 990202"), "2");
    // The entry's history is the box number.
    EXPECT_EQ(one("select concat_ws('|', operacao, quantidade, historico) from korva_ven.conta_corrente_produto "
                  "where id_lote_entrada = 990102"),
              "E|60.8|00099102001");
    // the same piece cannot be quartered twice
    exec("insert into korva_pcp.quarteio (id_quarteio, id_registro_abate, banda, tipo_peca, origem) "
         "values (990203, 1000000000001, 2, 3, 'D')");
    // A second quartering row for the same side and piece is refused by the routine.
    EXPECT_TRUE(traduz(erro("select pkg_quarteio.gerar_quarteio_automatico(1000000000001, 2, 990203, 2)"))
                    .startsWith("Já existe quarteio da peça 3 da banda 2 do registro de abate 1000000000001!"));
    EXPECT_TRUE(traduz(erro("select pkg_quarteio.gerar_quarteio_automatico(1000000000001, 2, 1, 2)"))
                    .startsWith("Quarteio 1 não encontrado!"));
    // The extra row is removed so that it does not count in the reversal checks.
    exec("delete from korva_pcp.quarteio where id_quarteio = 990203");
    // reversal: the piece is no longer read once no valid quartering holds it
    exec("select pkg_quarteio.estornar_quarteio_automatico(1000000000001, 2)");
    EXPECT_EQ(one(b3), "1");
    // While 990202 is still valid, the reversal keeps the flag; once the quartering carries a
    // reversal date, the next reversal clears it.
    exec("update korva_pcp.quarteio set data_estorno = sysdate() where id_quarteio = 990202");
    exec("select pkg_quarteio.estornar_quarteio_automatico(1000000000001, 2)");
    EXPECT_EQ(one(b3), "0");

    // Product 1 has an automatic quartering rule; product 10 has none.
    EXPECT_EQ(one("select pkg_regra_quarteio_automatico.produto_quarteio_automatico(1)"), "1");
    EXPECT_EQ(one("select pkg_regra_quarteio_automatico.produto_quarteio_automatico(10)"), "0");
}

TEST_F(ServerRoutinesAsOwner, BoxNumbers)
{
    Transaction t(*database);
    static const QRegularExpression oitoDigitos("^\\d{8}$");
    const QString linha1 = one("select pkg_lote_entrada.gera_numero_caixa(1)");
    EXPECT_TRUE(oitoDigitos.match(linha1.left(8)).hasMatch()) << linha1.toStdString();
    EXPECT_TRUE(linha1.endsWith("001") && linha1.size() == 11) << linha1.toStdString();
    const QString linha3 = one("select pkg_lote_entrada.gera_numero_caixa(3)");
    EXPECT_TRUE(linha3.endsWith("003") && linha3.size() == 11) << linha3.toStdString();
    // The 8-digit part from the later call is larger than the earlier one's.
    EXPECT_GT(linha3.left(8).toLongLong(), linha1.left(8).toLongLong());
    // The reception routine follows the same suffix rule.
    EXPECT_TRUE(one("select pkg_item_recepcao_produto.gera_numero_caixa(1)").endsWith("001"));
    EXPECT_TRUE(traduz(erro("select pkg_lote_entrada.gera_numero_caixa(99)"))
                    .startsWith("Linha de produção 99 não encontrada!"));
    // a company that does not print the factory code, with its own mask
    exec("update korva_pcp.parametro_numero_etiqueta set imprime_empresa = 0, formato_numero_caixa = '0000000000'");
    // Without the factory code, the 10 zeros of the mask set the length.
    EXPECT_EQ(one("select length(pkg_lote_entrada.gera_numero_caixa(1))"), "10");

    struct Caso {
        const char* valor;
        const char* mascara;
        const char* esperado;
    };
    // Zeros pad to the mask's width, a longer value is kept whole, # pads nothing, other
    // characters stay as literals ("00-00" with 42 gives "00-42"), and an empty mask returns the
    // value.
    const Caso casos[] = {{"1234", "00000000", "00001234"}, {"123456789", "00000000", "123456789"},
                          {"5", "###0", "5"},               {"0", "000", "000"},
                          {"42", "00-00", "00-42"},         {"7", "", "7"}};
    for (const Caso& c : casos)
        EXPECT_EQ(one(QString("select korva.formata_numero(%1, '%2')").arg(c.valor, c.mascara)), c.esperado)
            << c.valor << " " << c.mascara;
}

TEST_F(ServerRoutines, PackagingTareAndCalculations)
{
    // product 10: 0.050 per piece; per box 0.200 collective packaging and a 0.950 box
    EXPECT_EQ(one("select round(korva_ven.peso_bruto_produto(10, 0, 1, 1), 3)::text"), "1.200");
    // Net 25 plus 2 × 0.050 per piece plus 0.200 plus 0.950 gives 26.250; with net 0 and 1 piece,
    // the tare alone gives 1.200.
    EXPECT_EQ(one("select round(korva_ven.peso_bruto_produto(10, 25, 2, 1), 3)::text"), "26.250");
    // product 1: 0.120 per piece, a 0.120 bag per box, no collective packaging
    EXPECT_EQ(one("select round(korva_ven.peso_bruto_produto(1, 0, 1, 1), 3)::text"), "0.240");
    // An unknown product gives NULL.
    EXPECT_EQ(one("select korva_ven.peso_bruto_produto(424242, 0, 1, 1)"), "<null>");

    // From 09:00 on the first day to 10:30 on the next is 25.5 hours.
    EXPECT_EQ(one("select korva.horas(korva.diferenca_data_hora('2026-01-02 10:30', '2026-01-01 09:00'))::numeric(8,2)::text"),
              "25.50");
    // Across midnight, 18:00 to 06:00 gives 12 hours.
    EXPECT_EQ(one("select trunc(korva.horas(korva.diferenca_data_hora('2026-01-02 06:00', '2026-01-01 18:00')))"), "12");

    // Company 1 is permitted and company 2 is not.
    EXPECT_EQ(one("select korva.permissao_empresa(1)"), "1");
    EXPECT_EQ(one("select korva.permissao_empresa(2)"), "0");

    // NLS_NUMERIC_CHARACTERS ',.' makes D a comma and G a dot, so 1234.5 becomes 1.234,500; FM
    // drops the padding.
    EXPECT_EQ(one("select compat.to_char(1234.5, 'FM999G990D000', 'NLS_NUMERIC_CHARACTERS='',.''')"), "1.234,500");
    // The unqualified three-argument to_char gives the same result.
    EXPECT_EQ(one("select to_char(1234.5::numeric, 'FM999G990D000', 'NLS_NUMERIC_CHARACTERS='',.''')"), "1.234,500");
    // A literal '.' is not changed by the setting, and without FM the result is padded to the
    // mask's width, hence the leading spaces.
    EXPECT_EQ(one("select compat.to_char(12.5, '990.00', 'NLS_NUMERIC_CHARACTERS='',.''')"), "  12.50");
    // An unrecognised setting leaves the decimal separator as '.'.
    EXPECT_EQ(one("select compat.to_char(12.5, 'FM990D0', 'qualquer coisa')"), "12.5");
}

TEST_F(ServerRoutinesAsOwner, DisqualifiedSlaughterLots)
{
    // lot 1518 is disqualified for China; order 1002 exports to China, order 1001 is domestic
    EXPECT_EQ(one("select korva_pec.desclassifica_destino_abate(3, 1002)"), "CN");
    // Lot 1 has no disqualification.
    EXPECT_EQ(one("select korva_pec.desclassifica_destino_abate(1, 1002)"), "<null>");
    EXPECT_EQ(one("select korva_pec.desclassifica_destino_abate(3, 1001)"), "<null>");
    Transaction t(*database);
    exec("insert into korva_pec.desclassificacao_lote_abate (id_lote_abate, id_destino_abate, motivo) values (3, 1, 'x')");
    // A disqualification for destination 1 makes the domestic order 1001 return MI.
    EXPECT_EQ(one("select korva_pec.desclassifica_destino_abate(3, 1001)"), "MI");
}

TEST_F(ServerRoutines, PalletDismantling)
{
    Transaction t(*database);
    // Mode 0 keeps the boxes on the pallet but stamps who dismantled it; mode 1 then takes the
    // boxes off.
    exec("select pkg_pallet.desmontar_pallet(900002, 0)");
    EXPECT_EQ(one("select count(*) from korva_pcp.lote_entrada where id_pallet = 900002"), "2");
    EXPECT_EQ(one("select usuario_desmontagem from korva_pcp.pallet where id_pallet = 900002"), "OPERADOR");
    exec("select pkg_pallet.desmontar_pallet(900002, 1)");
    EXPECT_EQ(one("select count(*) from korva_pcp.lote_entrada where id_pallet = 900002"), "0");
}

TEST_F(ServerRoutinesAsOwner, BoxTriggersHonourTheSessionState)
{
    {
        Transaction t(*database);
        const QString jornal = "select count(*) from korva.replicacao_pendente where chave = '500023'";
        // replication mode: writes are not recorded, until it is switched off
        exec("select pkg_rpl.enable_replication_mode()");
        // While replication mode is on, the update writes no journal row.
        exec("update korva_pcp.lote_entrada set peso = 20.1 where id_lote_entrada = 500023");
        EXPECT_EQ(one(jornal), "0");
        exec("select pkg_rpl.disable_replication_mode()");
        exec("update korva_pcp.lote_entrada set peso = 20.12 where id_lote_entrada = 500023");
        EXPECT_EQ(one(jornal), "1");
        // The journal row records operation U and the session's user.
        EXPECT_EQ(one("select operacao || usuario from korva.replicacao_pendente where chave = '500023'"),
                  "U" + one("select session_user"));

        // a cancellation is stamped by the server, unless the statement sets the columns itself
        exec("update korva_pcp.lote_entrada set cancelado = 1, data_cancelamento = '2020-01-01' where id_lote_entrada = 500001");
        // The date the statement gives is replaced by the server's current day, and the user by
        // session_user.
        EXPECT_EQ(one("select concat_ws('|', data_cancelamento = trunc(sysdate()), usuario_cancelamento) "
                      "from korva_pcp.lote_entrada where id_lote_entrada = 500001"),
                  "t|" + one("select session_user"));
        // Undoing the cancellation empties both columns, so concat_ws leaves only 'x'.
        exec("update korva_pcp.lote_entrada set cancelado = 0 where id_lote_entrada = 500001");
        EXPECT_EQ(one("select concat_ws('|', data_cancelamento, usuario_cancelamento, 'x') "
                      "from korva_pcp.lote_entrada where id_lote_entrada = 500001"),
                  "x");
        // With this flag set, the trigger keeps the date and the user that the statement gives.
        exec("select pkg_lote_entrada.v_setando_expedido_cancelado(1)");
        exec("update korva_pcp.lote_entrada set cancelado = 1, data_cancelamento = '2020-01-01', "
             "usuario_cancelamento = 'SUPERVISOR' where id_lote_entrada = 500001");
        EXPECT_EQ(one("select concat_ws('|', data_cancelamento, usuario_cancelamento) "
                      "from korva_pcp.lote_entrada where id_lote_entrada = 500001"),
                  "2020-01-01 00:00:00|SUPERVISOR");

        // a box deleted while its printing is undone is logged with the reason
        exec("select pkg_lote_entrada.v_cancelando_impressao(1), pkg_lote_entrada.v_motivo_nao_impressao('04-Falha na impressão')");
        // With printing cancelled and a reason set, the deleted box is logged in
        // lote_entrada_nao_impresso with that reason.
        exec("delete from korva_pcp.lote_entrada where id_lote_entrada = 500023");
        EXPECT_EQ(one("select numero_caixa || ' ' || motivo from korva_pcp.lote_entrada_nao_impresso "
                      "where id_lote_entrada = 500023"),
                  "00052023001 04-Falha na impressão");
        exec("select pkg_lote_entrada.v_cancelando_impressao(0)");
        // With the flag off again, a deleted box leaves no log row.
        exec("delete from korva_pcp.lote_entrada where id_lote_entrada = 500002");
        EXPECT_EQ(one("select count(*) from korva_pcp.lote_entrada_nao_impresso where id_lote_entrada = 500002"), "0");
    }
    // the settings end with their transaction
    exec("select pkg_rpl.enable_replication_mode(), pkg_lote_entrada.v_setando_expedido_cancelado(1)");
    // Outside any Transaction, the previous statement ran in a transaction of its own, so its
    // settings are already gone and the sum is 0.
    EXPECT_EQ(one("select pkg_rpl.replication_mode()::int + pkg_lote_entrada.v_setando_expedido_cancelado()"), "0");
}

TEST_F(ServerRoutinesAsOwner, ReceptionItemsMakeTheirBoxes)
{
    Transaction t(*database);
    exec("insert into korva_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto, sequencial_produto, "
         "peso, quantidade, codigo_almoxarifado, sif, numero_caixa) values (990302, 7001, 12, 18.4, 1, 10, 3120, '730000099999')");
    exec("insert into korva_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto, sequencial_produto, "
         "peso, quantidade, codigo_almoxarifado) values (990303, 7001, 12, 19.1, 1, 10)");
    // A number given on the item is copied to its box, along with the product, the weight and the
    // SIF.
    EXPECT_EQ(one("select concat_ws('|', numero_caixa, sequencial_produto, peso, codigo_sif, procedencia, cancelado) "
                  "from korva_pcp.lote_entrada where id_item_recepcao_produto = 990302"),
              "730000099999|12|18.4|3120|11|0");
    // an item without a number gets one of the company (with its factory code), on the box too
    const QString numero = one("select numero_caixa from korva_ven.item_recepcao_produto where id_item_recepcao_produto = 990303");
    // An 11-character number ending in 001 is generated and written back to the item.
    EXPECT_TRUE(numero.size() == 11 && numero.endsWith("001")) << numero.toStdString();
    EXPECT_EQ(one("select numero_caixa from korva_pcp.lote_entrada where id_item_recepcao_produto = 990303"), numero);
    // deleting an item deletes its untouched box; a box already weighed stays
    exec("update korva_pcp.lote_entrada set cancelado = 1 where id_item_recepcao_produto = 990303");
    // Deleting both items removes only 990302's box; the box of 990303, marked cancelado = 1
    // above, stays.
    exec("delete from korva_ven.item_recepcao_produto where id_item_recepcao_produto in (990302, 990303)");
    EXPECT_EQ(one("select string_agg(id_item_recepcao_produto::text, ',') from korva_pcp.lote_entrada "
                  "where id_item_recepcao_produto in (990302, 990303)"),
              "990303");
}

TEST_F(ServerRoutinesAsOwner, EmptyTextIsStoredAsNull)
{
    Transaction t(*database);
    // The empty numero_caixa is stored as NULL, while a nonempty text such as nome_terminal is
    // kept.
    exec("insert into korva_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, nome_terminal) "
         "values (990600, '', 10, 'DESOSSA01')");
    EXPECT_EQ(one("select concat_ws('|', numero_caixa is null, nome_terminal) from korva_pcp.lote_entrada "
                  "where id_lote_entrada = 990600"),
              "t|DESOSSA01");
}

TEST_F(ServerRoutines, AccountingInconsistencies)
{
    // The fixture rows go in through the scratch database's admin connection, outside the test's
    // transaction, one for the session's company and one for company 2.
    scratch->adminExec("insert into korva_fis.empresa (codigo_empresa, razao_social) values (2, 'Filial Serra Azul');"
                       "insert into korva_fis.inconsistencia_contabilizacao (codigo_empresa, chave, especie, documento, "
                       "descricao_erro) values (1, 'NF 123', 'NFE', '123', 'Conta contábil não informada'), "
                       "(2, 'NF 9', 'NFE', '9', 'Centro de custo inválido')");
    const QString contagem = "select string_agg(codigo_empresa::text, ',' order by codigo_empresa) "
                             "from korva_fis.inconsistencia_contabilizacao";
    {
        Transaction t(*database);
        exec("select pkg_inconsistencia_contabil.grava_inconsistencia()");
        // Recording leaves the rows of both companies in place.
        EXPECT_EQ(one(contagem), "1,2");
        exec("select pkg_inconsistencia_contabil.zera_inconsistencia()"); // the session's company only
        EXPECT_EQ(one(contagem), "2");
    }
    // Both rows are back after the rollback.
    EXPECT_EQ(one(contagem), "1,2");
    // The checks above use EXPECT, which does not stop the test, so this cleanup runs even when
    // they fail and the rows written above do not remain.
    scratch->adminExec("delete from korva_fis.inconsistencia_contabilizacao; delete from korva_fis.empresa where codigo_empresa = 2");
}
