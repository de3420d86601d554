// The carcass rules of the slaughter destinations on fixture rows of the demo plant: an order of
// its own (9501) whose sales orders go to destinations 50 and 51; each case changes the rules or
// the carcass inside a transaction that is rolled back afterwards.
#include "recording/DestinoCarcaca.h"

#include "support/BaseDemo.h"

#include <functional>

using namespace recording;

namespace {

// Refusal messages break their lines with a carriage return, so the expected texts must be built
// with the same character for the string comparisons to hold.
const QString CR = QStringLiteral("\r");
// Double quote used around destination names, codes and ranges inside the expected messages.
const QString Q = QStringLiteral("\"");

// Fixture rows inserted once for the whole suite. Destinations 50 and 51 have different pH
// windows, age ranges and traceability models. Only destination 50 has allowed origins (10 and
// 11). Sales order 9050 points to destination 50 and 9051 to 51. Item 9501 ties PCP table 950 to
// sales order 9050 only, so by default production order 9501 sees destination 50 alone. Cases that
// need destination 51 add item 9502. The production order's slaughter date is the day before the
// insert.
const char* kFixture = R"SQL(
INSERT INTO korva_pec.destino_abate (id_destino_abate, sigla, descricao, mercado_interno, tipo_destino,
  data_abate, ph, minimo_ph, limite_ph, minimo_ph_maturado, limite_ph_maturado, tempo_maturacao,
  quantidade_tempo, classificado_abate, modelo_rastreabilidade, exigencia_cronologia,
  mes_minino_cronologia, mes_maximo_cronologia)
VALUES (50, 'TST', 'Teste', 0, 'D', 0, 0, 5.4, 6.0, 5.4, 6.2, 0, 24, 0, 'B', 0, 0, 30),
       (51, 'TS2', 'Teste Dois', 0, 'D', 0, 0, 5.5, 5.8, 5.5, 5.8, 0, NULL, 0, 'N', 0, 40, 50);
INSERT INTO korva_pec.destino_abate_procedencia (id_destino_abate, id_destino_procedencia, permitir,
  exige_classificacao_chile, classificacoes_permitidas)
VALUES (50, 10, 1, 0, NULL), (50, 11, 1, 0, NULL);
INSERT INTO korva_ven.ordem_venda (id_ordem_venda, codigo_empresa, nome_cliente, data_emissao, id_destino_abate)
VALUES (9050, 1, 'Cliente Teste', date_trunc('day', sysdate()), 50),
       (9051, 1, 'Cliente Teste Dois', date_trunc('day', sysdate()), 51);
INSERT INTO korva_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, descricao,
  data_programacao, origem, operacao, id_familia, prioridade, lote_abate_etiqueta, situacao)
VALUES (950, 1, 1, 'Teste de destino', date_trunc('day', sysdate()), 'P', 'C', 1, 9, 0, 'A');
INSERT INTO korva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, id_ordem_venda,
  sequencial_produto, id_idioma, quantidade)
VALUES (9501, 950, 9050, 1, 1, 100);
INSERT INTO korva_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, sequencial_produto,
  codigo_empresa, data, data_abate, quantidade, codigo_unidade_medida)
VALUES (9501, 950, 1, 1, date_trunc('day', sysdate()), date_trunc('day', sysdate()) - interval '1 day',
        100, 'KG');
)SQL";

// Expected outcome of one case. A default value means acceptance, and the remaining fields are
// only compared when aceita is false.
struct Esperado {
    bool aceita = true;
    QString mensagem;
    int tamanho = 0;
    FormaMensagem forma = FormaMensagem::MostraMensagem;
    bool som = false;
    bool marcaGancheira = false;
};

// Builds a refusal expectation. gancheira defaults to false because only the missing-origins case
// expects the rack to be marked.
Esperado recusa(const QString& mensagem, int tamanho, FormaMensagem forma, bool som, bool gancheira = false)
{
    return {false, mensagem, tamanho, forma, som, gancheira};
}

} // namespace

// Test fixture over the demo plant. Each case runs its SQL and the validation inside one
// transaction that is never committed, so the suite's fixture rows stay as inserted for every
// case.
class DestinoCarcaca : public BaseDemo {
protected:

    // Runs once per suite, not per test, so the fixture is written a single time through the
    // scratch database's admin connection.
    static void SetUpTestSuite()
    {
        BaseDemo::SetUpTestSuite();
        // Called after the base suite setup, which is what the scratch database is used from here.
        scratch->adminExec(QString::fromUtf8(kFixture));
    }

    // Reads the order's slaughter date back from the database rather than computing it in C++, so
    // it matches the stored value exactly, including the server's idea of today.
    void SetUp() override
    {
        BaseDemo::SetUp();
        db::Query q(*database);
        q.setSQL("select data_abate from korva_pcp.ordem_producao where id_ordem_producao = 9501");
        q.Open();
        ontem = q.Fields(0).AsDateTime();
    }

    // The reader path's state for carcass 1000000000001 (lot 1520, origin HUE, Chile V/V, EX,
    // pH 5.62 in the maturation room, 12 hours, 0 to 24 months), read in "Leitor" mode.
    EntradaDestinoCarcaca entrada() const
    {
        // With lado "1" the side A classifications are checked (see LetraDoLado). A maximum of 24
        // months sits inside destination 50's range of 0 to 30, and formaEntrada 2 is the "Leitor"
        // mode the cases expect.
        EntradaDestinoCarcaca e;
        e.lado = QStringLiteral("1");
        e.id_registro_abate = 1000000000001;
        e.id_carcaca_pesagem = 70001;
        e.minimoMesesCronologia = 0;
        e.maximoMesesCronologia = 24;
        e.formaEntrada = 2;
        e.id_ordem_producao = 9501;
        e.operacao = QStringLiteral("C");
        e.dataAbateOrdem = ontem;
        return e;
    }

    // Runs the rules after the case's changes, which are undone afterwards.
    ResultadoDestinoCarcaca valida(const QString& preparo, const EntradaDestinoCarcaca& e)
    {
        // The transaction is opened before the case's SQL, so the validation sees those
        // uncommitted changes. It is left without a commit when the function returns, which undoes
        // them before the next case.
        db::Transaction t(*database);
        // Cases with an empty preparo run the rules on the fixture as inserted.
        if (!preparo.isEmpty())
            comoDono(preparo);
        // The result is taken by value before t is destroyed, so undoing the changes cannot affect
        // what is compared.
        return ValidaDestinoCarcaca(e, *database);
    }

    void confere(const char* caso, const ResultadoDestinoCarcaca& r, const Esperado& x)
    {
        // All cases run in one loop of one test, so each failure is tagged with the case's name.
        SCOPED_TRACE(caso);
        EXPECT_EQ(r.aceita, x.aceita);
        // For an accepted carcass the refusal fields are not looked at.
        if (x.aceita)
            return;
        EXPECT_EQ(r.recusa.mensagem, x.mensagem);
        EXPECT_EQ(r.recusa.tamanhoFonte, x.tamanho);
        EXPECT_EQ(r.recusa.forma, x.forma);
        EXPECT_EQ(r.recusa.som, x.som);
        EXPECT_EQ(r.recusa.marcaGancheira, x.marcaGancheira);
        // Every refusal in these tables comes from the reader's rules, so this flag is asserted
        // without a per-case field.
        EXPECT_TRUE(r.recusa.regraLeitor);
    }

    QDateTime ontem;
};

TEST_F(DestinoCarcaca, EachRuleAloneRefusesWithItsMessage)
{
    // Item 9502 sits on the same PCP table and product as production order 9501 but points to
    // sales order 9051, so destination 51 becomes a second destination of the order.
    const QString outroDestino =
        "insert into korva_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, id_ordem_venda, "
        "sequencial_produto, id_idioma, quantidade) values (9502, 950, 9051, 1, 1, 100);";
    // One row of the table: SQL run before validating, an optional change to the input, and the
    // expected outcome. Worked examples from the rows: the pH case narrows 50 to 5.4–6.0 and 51
    // stays at 5.5–5.8, so the strictest window is 5.5 to 5.8 and a reading of 5.9 is refused.
    // Maturation requires destination 50's 24 hours against a room interval of 12, and passes once
    // the requirement is set to 12. A slaughter date one day earlier on the order gives two days
    // ago against the carcass's yesterday.
    struct Caso {
        const char* nome;
        QString preparo;
        std::function<void(EntradaDestinoCarcaca&)> ajuste;
        Esperado esperado;
    } casos[] = {
        {"no rule", {}, {}, {}},
        {"no rule, record unknown: not looked up through the box", {},
         [](EntradaDestinoCarcaca& e) { e.id_registro_abate = 0; }, {}},
        {"disqualified slaughter lot",
         "insert into korva_pec.desclassificacao_lote_abate (id_lote_abate, id_destino_abate) values (1, 50)", {},
         recusa("Operação não permitida!" + CR
                    + "Esta carcaça pertence a um lote desclassificado para o Mercado de Destino TST!",
                18, FormaMensagem::MostraMensagem, false)},
        {"no origins for the destinations (EU)",
         "delete from korva_pec.destino_abate_procedencia where id_destino_abate = 50",
         [](EntradaDestinoCarcaca& e) { e.habilitadoUE = true; },
         recusa("Não está parametrizado as procedências do Mercado Destino Informado nos Itens desta Ordem de Produção."
                    + CR + "Acesse o cadastro de " + Q + "Destino Abate" + Q
                    + " e informe as procedências permitidas!!!",
                18, FormaMensagem::MostraMensagem, false, true)},
        {"no origins without EU rules", "delete from korva_pec.destino_abate_procedencia where id_destino_abate = 50",
         {}, {}},
        {"origin not allowed (EU)",
         "update korva_pec.destino_abate_procedencia set permitir = 0 where id_destino_abate = 50",
         [](EntradaDestinoCarcaca& e) { e.habilitadoUE = true; },
         recusa("O Mercado Destino " + Q + "TST" + Q + " - Teste da O.V. não permite carcaças habilitada para "
                    + Q + "HUE" + Q + " - Habilitado Lista Traces (UE)",
                18, FormaMensagem::MostraMensagem, false)},
        {"origin not allowed without EU rules",
         "update korva_pec.destino_abate_procedencia set permitir = 0 where id_destino_abate = 50", {}, {}},
        {"Chile classification of side A",
         "update korva_pec.destino_abate_procedencia set exige_classificacao_chile = 1, "
         "classificacoes_permitidas = ';U;;N;' where id_destino_abate = 50",
         {},
         recusa("O Mercado Destino " + Q + "Teste" + Q + " da O.V. não permite a Classificação Chile " + Q + "V" + Q,
                18, FormaMensagem::MostraMensagem, false)},
        {"Chile classification allowed",
         "update korva_pec.destino_abate_procedencia set exige_classificacao_chile = 1, "
         "classificacoes_permitidas = 'U;V' where id_destino_abate = 50",
         {}, {}},
        {"slaughter date: the order has none",
         "update korva_pec.destino_abate set data_abate = 1 where id_destino_abate = 50",
         [](EntradaDestinoCarcaca& e) { e.dataAbateOrdem = {}; },
         recusa("Operação não Pemitida! É necessário informar a Data de Abate para a Ordem de Produção na Aba " + Q
                    + "Lote Matéria-Prima" + Q + ".",
                20, FormaMensagem::MostraMensagem, true)},
        {"slaughter date differs",
         "update korva_pec.destino_abate set data_abate = 1 where id_destino_abate = 50",
         [](EntradaDestinoCarcaca& e) { e.dataAbateOrdem = e.dataAbateOrdem.addDays(-1); },
         recusa("A data de abate da ordem de produção (" + QDate::currentDate().addDays(-2).toString("dd/MM/yyyy")
                    + ") não é a mesma do abate da carcaça ("
                    + QDate::currentDate().addDays(-1).toString("dd/MM/yyyy") + "). " + CR
                    + "E o destino informado na Ordem de Venda exige que essas datas sejam iguais.!",
                20, FormaMensagem::MostraMensagem, true)},
        {"slaughter date equal", "update korva_pec.destino_abate set data_abate = 1 where id_destino_abate = 50",
         {}, {}},
        {"pH not read",
         "update korva_pec.destino_abate set ph = 1 where id_destino_abate = 50;"
         "delete from korva_pec.historico_abertura_camara_item where id_registro_abate = 1000000000001",
         {},
         recusa("PH não informado para esta Carcaça!" + CR + "Data Abate: "
                    + QDate::currentDate().addDays(-1).toString("dd/MM/yyyy") + CR + "Sequência: 1",
                22, FormaMensagem::MostraMensagem, true)},
        {"pH outside the strictest window of two destinations (EU)",
         "update korva_pec.destino_abate set ph = 1, minimo_ph_maturado = 5.4, limite_ph_maturado = 6.0 "
         " where id_destino_abate in (50, 51);" + outroDestino
             + "insert into korva_pec.historico_abertura_camara_item (id_historico_abertura_camara, "
               "id_registro_abate, resultado_classificacao, valor_ph) values (2, 1000000000001, 'EX', 5.9);"
               "update korva_pec.historico_abertura_camara set maturacao = 0",
         [](EntradaDestinoCarcaca& e) { e.habilitadoUE = true; },
         recusa("Esta carcaça não está classificada por PH!" + CR + "PH Carcaça = 5.9" + CR
                    + "PH Mercado Destino = 5.5 a 5.8",
                22, FormaMensagem::MostraMensagem, true)},
        {"pH inside the window (EU)",
         "update korva_pec.destino_abate set ph = 1 where id_destino_abate in (50, 51);" + outroDestino,
         [](EntradaDestinoCarcaca& e) { e.habilitadoUE = true; }, {}},
        {"pH classification not EX (traceability model B)",
         "update korva_pec.destino_abate set ph = 1 where id_destino_abate = 50;"
         "update korva_pec.historico_abertura_camara_item set resultado_classificacao = 'NR' "
         " where id_registro_abate = 1000000000001",
         {},
         recusa("Esta carcaça não está classificada como " + Q + "EX" + Q + " - Exportável na Digitação de PH. " + CR
                    + "E o destino informado na Ordem de Venda exige que o PH seja verificado.!!",
                20, FormaMensagem::Linhas, true)},
        {"pH classification NE (traceability model N)",
         "update korva_pec.destino_abate set ph = 1, modelo_rastreabilidade = 'N' where id_destino_abate = 50;"
         "update korva_pec.historico_abertura_camara_item set resultado_classificacao = 'NE' "
         " where id_registro_abate = 1000000000001",
         {},
         recusa("Esta carcaça não está classificada como " + Q + "EX" + Q + " ou " + Q + "NR" + Q
                    + " - Exportável ou Não Exportável na Digitação de PH. " + CR
                    + "E o destino informado na Ordem de Venda exige que o PH seja verificado.!!",
                20, FormaMensagem::Linhas, true)},
        {"room not marked as maturation",
         "update korva_pec.destino_abate set tempo_maturacao = 1 where id_destino_abate = 50;"
         "update korva_pec.historico_abertura_camara set maturacao = 0 where id_historico_abertura_camara = 1",
         {},
         recusa("A Carcaça pertence a uma Câmara que NÃO está marcada como Maturada na Digitação de PH!!", 22,
                FormaMensagem::MostraMensagem, true)},
        {"maturation time too short",
         "update korva_pec.destino_abate set tempo_maturacao = 1 where id_destino_abate = 50", {},
         recusa("A quantidade de tempo de maturação - 24 hora(s) -  é maior que o intervalo entre o fechamento e a "
                "abertura da câmara (2 - Maturação Sanitária) - 12 hora(s) -. "
                    + CR + "E o destino informado na Ordem de Venda exige que seja maior ou igual.!!",
                20, FormaMensagem::MostraMensagem, true)},
        {"room marked otherwise than 0: the time decides",
         "update korva_pec.destino_abate set tempo_maturacao = 1, quantidade_tempo = 12 where id_destino_abate = 50;"
         "update korva_pec.historico_abertura_camara set maturacao = 2 where id_historico_abertura_camara = 1",
         {}, {}},
        {"maturation time enough",
         "update korva_pec.destino_abate set tempo_maturacao = 1, quantidade_tempo = 12 where id_destino_abate = 50",
         {}, {}},
        {"disqualified carcass",
         "update korva_pec.destino_abate set classificado_abate = 1 where id_destino_abate = 50;"
         "insert into korva_pec.destino_abate_motivo values (50, 'Contusão', 1), (50, 'Abscesso', 1);"
         "insert into korva_pec.historico_anomalia (id_registro_abate, banda, motivo_desclassificacao) "
         "values (1000000000001, 'AB', 'Contusão'), (1000000000001, 'B', 'Abscesso')",
         {},
         recusa("Operação não Permitida! Carcaça foi Desclassificada para o Mercado de Destino TST" + CR
                    + "Motivo(s) :Contusão",
                18, FormaMensagem::MostraMensagem, false)},
        {"age outside the range; a destination without the rule does not narrow it",
         "update korva_pec.destino_abate set exigencia_cronologia = 1 where id_destino_abate = 50;" + outroDestino,
         [](EntradaDestinoCarcaca& e) {
             // 25 to 36 months falls outside destination 50's 0 to 30. Destination 51 (40 to 50)
             // has no age rule, so it is not intersected, and the message shows 0 à 30.
             e.minimoMesesCronologia = 25;
             e.maximoMesesCronologia = 36;
         },
         recusa("Esta carcaça possui uma cronologia(25 - 36) não válida para o Destino da Ordem de Venda que prevê "
                "Cronologia de " + Q + "0 à 30" + Q + ". " + CR
                    + "O destino informado na Ordem de Venda exige que a Cronologia seja válida!!",
                18, FormaMensagem::Linhas, true)},
        {"age inside the range", "update korva_pec.destino_abate set exigencia_cronologia = 1 where id_destino_abate = 50",
         {}, {}},
        {"record unknown and not found through the box",
         "update korva_pec.destino_abate set exigencia_cronologia = 1 where id_destino_abate = 50",
         [](EntradaDestinoCarcaca& e) { e.id_registro_abate = 0; },
         recusa("A etiqueta lida não foi gerada pela pesagem de Quarteio!" + CR
                    + "Não é possível obter dados necessários para validação de exigências do destino informado nos "
                      "Itens da Ordem de Venda desta O.P. !"
                    + CR + "Esta etiqueta não pode ser lida nesta O.P.!",
                16, FormaMensagem::Linhas, true)},
        {"two rules fail: only the first is shown",
         "insert into korva_pec.desclassificacao_lote_abate (id_lote_abate, id_destino_abate) values (1, 50);"
         "update korva_pec.destino_abate set exigencia_cronologia = 1, data_abate = 1 where id_destino_abate = 50",
         [](EntradaDestinoCarcaca& e) { e.maximoMesesCronologia = 40; },
         recusa("Operação não permitida!" + CR
                    + "Esta carcaça pertence a um lote desclassificado para o Mercado de Destino TST!",
                18, FormaMensagem::MostraMensagem, false)},
        {"reprocessing order: no rules",
         "insert into korva_pec.desclassificacao_lote_abate (id_lote_abate, id_destino_abate) values (1, 50)",
         [](EntradaDestinoCarcaca& e) { e.operacao = QStringLiteral("R"); }, {}},
        {"movement 'S': no rules",
         "insert into korva_pec.desclassificacao_lote_abate (id_lote_abate, id_destino_abate) values (1, 50)",
         [](EntradaDestinoCarcaca& e) { e.vFormaMovimentacao = QStringLiteral("S"); }, {}},
    };
    // Each case starts from a fresh input and its own transaction, so neither the ajuste nor the
    // SQL of one case reaches the next.
    for (const Caso& c : casos) {
        EntradaDestinoCarcaca e = entrada();
        // Cases without an input change leave the std::function empty, and calling an empty one
        // throws, hence the check.
        if (c.ajuste)
            c.ajuste(e);
        confere(c.nome, valida(c.preparo, e), c.esperado);
    }
}

TEST_F(DestinoCarcaca, SideOneChecksClassificationAOtherSidesB)
{
    // carcass 1000000000002: Chile V on side A, U on side B
    const QString preparo = "update korva_pec.destino_abate_procedencia set exige_classificacao_chile = 1, "
                            "classificacoes_permitidas = 'U' where id_destino_abate = 50";
    // Both spellings of side A must give this same refusal for the V classification.
    const QString recusadoV =
        "O Mercado Destino " + Q + "Teste" + Q + " da O.V. não permite a Classificação Chile " + Q + "V" + Q;
    // "1" and "A" check side A (V, not allowed by 'U') and are refused. "2" and "B" check side B
    // (U) and are accepted. "X" maps to neither side and is accepted.
    for (const auto& [lado, aceita] : {std::pair{"1", false}, {"A", false}, {"2", true}, {"B", true}, {"X", true}}) {
        EntradaDestinoCarcaca e = entrada();
        // Carcass 1000000000002 and weighing 70002 replace the defaults, because only that carcass
        // has different classifications on its two sides.
        e.id_registro_abate = 1000000000002;
        e.id_carcaca_pesagem = 70002;
        e.lado = QString::fromLatin1(lado);
        const ResultadoDestinoCarcaca r = valida(preparo, e);
        EXPECT_EQ(r.aceita, aceita) << lado;
        if (!aceita) {
            EXPECT_EQ(r.recusa.mensagem, recusadoV) << lado;
        }
    }
    // LetraDoLado turns the digits 1 and 2 into A and B, and leaves letters and other digits such
    // as 3 as they are.
    EXPECT_EQ(LetraDoLado("1"), "A");
    EXPECT_EQ(LetraDoLado("2"), "B");
    EXPECT_EQ(LetraDoLado("B"), "B");
    EXPECT_EQ(LetraDoLado("3"), "3");
}

TEST_F(DestinoCarcaca, BoxesOfOrderItemsAndTheRecordFoundThroughTheBox)
{
    // Disqualifies lot 1 for destination 50, which refuses the default carcass. An acceptance
    // below therefore shows that no carcass was checked at all.
    const QString loteDesclassificado =
        "insert into korva_pec.desclassificacao_lote_abate (id_lote_abate, id_destino_abate) values (1, 50)";
    // a box of an order item, not made by quartering: no carcass to check
    CaixaDestino caixa;
    // Box of order item 1011 with an ordinary number: no carcass is taken from it, so the lot rule
    // never applies.
    caixa.id_lote_entrada = 500001;
    caixa.numero_caixa = QStringLiteral("00052001001");
    caixa.id_item_tabela_pcp = 1011;
    EntradaDestinoCarcaca e = entrada();
    e.caixa = caixa;
    EXPECT_TRUE(valida(loteDesclassificado, e).aceita);
    // the same box with an "R" number is checked
    e.caixa->numero_caixa = QStringLiteral("R100000000000111");
    EXPECT_FALSE(valida(loteDesclassificado, e).aceita);

    // the quartered hindquarter 00053101001 (record 1000000000003) gives the record when a rule
    // needs it
    CaixaDestino quarto;
    // A box made by quartering 7001. The input carries neither a record nor a weighing id, so the
    // age rule can only pass if the record is found through this box.
    quarto.id_lote_entrada = 500101;
    quarto.numero_caixa = QStringLiteral("00053101001");
    quarto.id_quarteio = 7001;
    e = entrada();
    e.id_registro_abate = 0;
    e.id_carcaca_pesagem = 0;
    // 30 months is the top of destination 50's range, so the age rule accepts once the record is
    // known. Without the lookup the "etiqueta lida" refusal of the table would appear.
    e.maximoMesesCronologia = 30;
    e.caixa = quarto;
    const auto r = valida("update korva_pec.destino_abate set exigencia_cronologia = 1 where id_destino_abate = 50", e);
    EXPECT_TRUE(r.aceita) << r.recusa.mensagem.toStdString();
    // The ids found through the box are handed back in the result for the caller to use.
    EXPECT_EQ(r.id_registro_abate, 1000000000003.0);
    EXPECT_EQ(r.id_carcaca_pesagem, 70003.0);
}

TEST_F(DestinoCarcaca, TheBoxIsReadAgainExceptInReaderModeOutsideARack)
{
    // Counts calls of the callback, to show when the box is read again.
    int reaberturas = 0;
    EntradaDestinoCarcaca e = entrada();
    // Returns the order item's box, which carries no carcass, so a validation that uses it accepts
    // despite the disqualified lot.
    e.reabreCaixa = [&reaberturas]() -> std::optional<CaixaDestino> {
        ++reaberturas;
        CaixaDestino c;
        c.id_lote_entrada = 500001;
        c.numero_caixa = QStringLiteral("00052001001");
        c.id_item_tabela_pcp = 1011;
        return c;
    };
    const QString loteDesclassificado =
        "insert into korva_pec.desclassificacao_lote_abate (id_lote_abate, id_destino_abate) values (1, 50)";
    // reader mode outside a rack: the row in hand (none) is used, and the lot is refused
    EXPECT_FALSE(valida(loteDesclassificado, e).aceita);
    // Reader mode outside a rack never calls the callback. The input's own carcass is checked and
    // its lot refused.
    EXPECT_EQ(reaberturas, 0);
    // reader and scale: the box is read again, and that box (an order item's) carries no carcass
    e.formaEntrada = 3;
    const auto r = valida(loteDesclassificado, e);
    EXPECT_TRUE(r.aceita);
    EXPECT_TRUE(r.caixaReaberta);
    EXPECT_EQ(reaberturas, 1);
    // reader mode on a rack: read again too
    e.formaEntrada = 2;
    // Back in reader mode but reading a rack: the callback runs again, once per validation, so the
    // count reaches 2.
    e.lendo_gancheira = true;
    EXPECT_TRUE(valida(loteDesclassificado, e).aceita);
    EXPECT_EQ(reaberturas, 2);
}

TEST_F(DestinoCarcaca, TheCarcassLookedUpGivesTheLabelItsLotAndDayAndNoCarcassGivesNone)
{
    // No rule changed: accepted, with the label lot and day filled from carcass 70001's record.
    const ResultadoDestinoCarcaca r = valida({}, entrada());
    ASSERT_TRUE(r.aceita) << r.recusa.mensagem.toStdString();
    // The expected text is produced by the same to_char on the server, so any padding it adds is
    // matched.
    EXPECT_EQ(r.lote_etiqueta.toString(), one("select to_char(sequencia_abate, '0000') from korva_pec.registro_abate "
                                              "where id_carcaca_pesagem = 70001"));
    // The day falls back to the ear tag number when the record has no day row, as the left join
    // with coalesce does.
    EXPECT_EQ(r.dia.toString(), one("select coalesce(d.numero_dia, r.numero_brinco) from korva_pec.registro_abate r "
                                    "left join korva_pec.dia d on d.id_dia = r.id_dia where r.id_carcaca_pesagem = 70001"));
    // Guards against both sides being empty, which would make the equality above pass without any
    // lookup.
    EXPECT_FALSE(r.lote_etiqueta.toString().isEmpty());

    // an order whose operation checks no destination rule looks up no carcass
    EntradaDestinoCarcaca e = entrada();
    // Operation R checks no destination rule, so no carcass is looked up and both fields stay
    // null.
    e.operacao = QStringLiteral("R");
    const ResultadoDestinoCarcaca semCarcaca = valida({}, e);
    EXPECT_TRUE(semCarcaca.aceita);
    EXPECT_TRUE(semCarcaca.lote_etiqueta.isNull());
    EXPECT_TRUE(semCarcaca.dia.isNull());
}
