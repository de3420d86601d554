// The recording's steps without a database: the checks before anything reaches the server, the
// pieces planned from the numbers and the facts, and the typed binding of the recording block.
#include "recording/PlanoGravacao.h"

#include "db/SqlText.h"
#include "support/PesagemDemo.h"

#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using namespace recording;

namespace {

// The facts of the demo's manual weighing (product 2001, family 4), as the server would answer.
FatosGravacao fatosDemo()
{
    // Shelf life of 10 days, a packaging tare of 0.24 and an open quartering; the tests change
    // single fields of these facts to reach each branch.
    FatosGravacao f;
    f.agora = QDateTime(QDate(2026, 12, 15), QTime(10, 30));
    f.usuario = QStringLiteral("OPERADOR");
    f.sequencial_produto = 21;
    f.dias_validade = 10;
    f.quarteio.aberto = true;
    f.tara_total = 0.24;
    f.peso_embalagem = 0.12;
    f.embalagem_individual = 0.12;
    f.embalagem_coletiva = 0.12;
    return f;
}

// Starts from the demo manual weighing and sets what the tests vary: the piece count, the weight
// to split, and the first piece's weighing id and box 500001, with the entry lot equal to that
// box.
EntradaGravacao manualDemo(int pecas, double peso)
{
    EntradaGravacao e = testsupport::PesagemManualDemo();
    e.pecas = pecas;
    e.Peso_Gravar = peso;
    e.id_pesagem_desossa = 800001;
    e.caixa = testsupport::CaixaDemo(500001, QStringLiteral("00052001001"), 24.85);
    e.id_lote_entrada = 500001;
    return e;
}

// A product quartered automatically, weighed in "Leitor e Balança" from a carcass quarter label.
void quarteado(EntradaGravacao& e, FatosGravacao& f, std::vector<double> caixasAbertas)
{
    e.formaEntrada = 3;
    e.id_registro_abate = 1000000000003;
    e.banda = 1;
    e.tipo_peca = 1;
    e.CodBarra = e.etiqueta = QStringLiteral("R100000000000311");
    // With no box and no entry lot, each piece must take an open quarter box listed in f.quarteios
    // or have a new quartering planned.
    e.caixa.reset();
    e.id_lote_entrada = 0;
    e.tipo_mov_quarteio_entrada = 2;
    e.especie_relacionada_quarteio = QStringLiteral("QUA");
    e.taraTotal = 1.5;
    e.utiliza_rendimento = 0;
    f.quarteio = {true, true, 1};
    // Keys the quarter label by carcass, piece type, side and barcode, together with the open
    // boxes the server would list for it.
    f.quarteios.push_back({{e.id_registro_abate, e.tipo_peca, e.banda, e.CodBarra}, caixasAbertas});
}

// Turns a refusal into an exception carrying its message, so an unexpected refusal fails the test
// with readable text.
const PlanoGravacao& plano(const std::variant<PlanoGravacao, Recusa>& r)
{
    if (const Recusa* x = std::get_if<Recusa>(&r))
        throw std::runtime_error("refused: " + x->mensagem.toStdString());
    return std::get<PlanoGravacao>(r);
}

} // namespace

TEST(PlanoGravacao, TheRecordingBlocksParametersAndTheFieldsAreTheSameNames)
{
    // a name written differently on either side would leave a parameter NULL without a word
    const QStringList doBloco = db::parseNamedParameters(Q_PrincipalGrava.text()).names;
    QSet<QString> bloco, campos;
    for (const QString& n : doBloco)
        bloco.insert(db::parameterKey(n));
    for (const QString& n : CamposBlocoGravacao())
        campos.insert(db::parameterKey(n));
    EXPECT_EQ(bloco, campos);
    // The sets drop duplicates, so only the count comparison notices a field listed twice.
    EXPECT_EQ(CamposBlocoGravacao().size(), doBloco.size()); // no field twice
}

TEST(PlanoGravacao, NegativeTaresAreRefusedBeforeAnythingElse)
{
    // The cases cover each tare alone and both together; with both negative only the rack tare is
    // reported, so the rack check runs first.
    struct Caso {
        double gancheira, carretilha;
        const char* mensagem; // empty: accepted
        Foco foco;
    } casos[] = {
        {0, 0, "", Foco::Nenhum},
        {-0.5, 0, "Valor da tara gancheira não pode ser menor que zero!", Foco::TaraGancheira},
        {0, -1, "Valor da tara carretilha não pode ser menor que zero!", Foco::TaraCarretilha},
        {-1, -1, "Valor da tara gancheira não pode ser menor que zero!", Foco::TaraGancheira},
    };
    for (const Caso& c : casos) {
        // Each case starts from a one-piece entry that is otherwise accepted, so only the tares
        // can cause a refusal.
        EntradaGravacao e = manualDemo(1, 10);
        e.taraGancheira = c.gancheira;
        e.taraCarretilha = c.carretilha;
        const std::optional<Recusa> r = VerificaAntesDeGravar(e);
        ASSERT_EQ(r.has_value(), *c.mensagem != 0) << c.mensagem;
        if (!r)
            continue;
        EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r->foco, c.foco);
        // Every tare refusal is a panel message with sound in font size 20, not tied to the reader
        // rule.
        EXPECT_EQ(r->forma, FormaMensagem::Painel);
        EXPECT_EQ(r->tamanhoFonte, 20);
        EXPECT_TRUE(r->som);
        EXPECT_FALSE(r->regraLeitor);
        // the planner refuses the same way (a negative packaging tare does not come first)
        FatosGravacao f = fatosDemo();
        f.tara_total = -1;
        EXPECT_EQ(std::get<Recusa>(PlanejaGravacao(e, f)).mensagem, r->mensagem);
    }
}

TEST(PlanoGravacao, PiecesOfAManualWeighing)
{
    EntradaGravacao e = manualDemo(3, 10);
    e.taraGancheira = 0.8;
    const FatosGravacao f = fatosDemo();
    // before the identifiers are drawn the pieces after the first have none
    EXPECT_EQ(plano(PlanejaGravacao(e, f)).pecas.at(1).id_pesagem_desossa, 0);

    // The drawn ids go to the second and third pieces while the first keeps the entry's 800001,
    // giving 800001 + i below.
    Sorteios s;
    s.idsPesagem = {800002, 800003};
    const PlanoGravacao p = plano(PlanejaGravacao(e, f, s));
    ASSERT_EQ(p.pecas.size(), 3u);
    // A manual weighing plans no quartering and locks only the demo's order 2001, which also
    // numbers the pieces.
    EXPECT_EQ(p.quarteios, 0);
    EXPECT_EQ(p.ordensATravar, std::vector<double>{2001});
    EXPECT_EQ(p.ordemNumerada, 2001);
    // 10 split over three pieces is 3333.33 g each; the first two round to 3.333 and the last
    // takes the remaining 3.334.
    const double pesos[] = {3.333, 3.333, 3.334};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const PecaPlanejada& x = p.pecas[i];
        EXPECT_EQ(x.id_pesagem_desossa, 800001 + i);
        EXPECT_EQ(x.peso, pesos[i]);
        EXPECT_EQ(x.insere_quarteio, 0);
        EXPECT_EQ(x.forma_entrada, "M");
        EXPECT_EQ(x.sequencial_produto, 21);
        EXPECT_EQ(x.id_lote_entrada, 500001);
        EXPECT_EQ(x.caixa_ja_consumida, i == 0 ? 0 : 1); // the box is this confirmation's after the first
        EXPECT_FALSE(x.tara_gancheira.has_value());      // the rack tare goes with a single piece only
        EXPECT_EQ(x.id_endereco_almoxarifado, 301);
        EXPECT_EQ(x.id_parametro_lote, 3);
        EXPECT_EQ(x.data_movimento, f.agora);
        EXPECT_FALSE(x.numero.has_value());              // numbered under the order's lock
        EXPECT_TRUE(x.etiqueta_rastreabilidade.isEmpty());
    }
}

// Each case changes one aspect of a one-piece manual entry and checks only the fields that aspect
// affects on the planned piece.
TEST(PlanoGravacao, WhatAModeAndTheLotsTimeChange)
{
    struct Caso {
        const char* nome;
        std::function<void(EntradaGravacao&)> ajuste;
        std::function<void(const PecaPlanejada&)> confere;
    } casos[] = {
        {"scale mode consumes no box",
         [](EntradaGravacao& e) { e.formaEntrada = 0; },
         [](const PecaPlanejada& x) {
             EXPECT_FALSE(x.id_lote_entrada.has_value());
             EXPECT_EQ(x.forma_entrada, "B");
         }},
        {"reader mode keeps the label and the carcass",
         [](EntradaGravacao& e) {
             // Reader mode carries the scanned label, carcass and storage address onto the piece
             // and still consumes the box.
             e.formaEntrada = 2;
             e.etiqueta = QStringLiteral("00052001001");
             e.id_registro_abate = 1000000000001;
             e.id_endereco_almoxarifado = 205;
         },
         [](const PecaPlanejada& x) {
             EXPECT_EQ(x.etiqueta_rastreabilidade, "00052001001");
             EXPECT_EQ(x.id_registro_abate, 1000000000001);
             EXPECT_EQ(x.id_endereco_almoxarifado, 205);
             EXPECT_EQ(x.id_lote_entrada, 500001);
         }},
        {"a screen shown before the day started moves the weighing to the day before",
         [](EntradaGravacao& e) { e.hora_transacao = QStringLiteral("04:59"); },
         [](const PecaPlanejada& x) { EXPECT_EQ(x.data_movimento->date(), QDate(2026, 12, 14)); }},
        {"without yields no lot and today's time",
         [](EntradaGravacao& e) {
             // The same 04:59 that moved the date in the previous case keeps today's date here, so
             // the shift depends on utiliza_rendimento.
             e.utiliza_rendimento = 0;
             e.hora_transacao = QStringLiteral("04:59");
         },
         [](const PecaPlanejada& x) {
             EXPECT_FALSE(x.id_parametro_lote.has_value());
             EXPECT_EQ(x.data_movimento->date(), QDate(2026, 12, 15));
         }},
        {"a lot 0 is no lot",
         [](EntradaGravacao& e) { e.id_parametro_lote = 0; },
         [](const PecaPlanejada& x) { EXPECT_FALSE(x.id_parametro_lote.has_value()); }},
        {"the recipient and the production place",
         [](EntradaGravacao& e) {
             e.recipienteVisivel = true;
             e.recipiente = Recipiente{4, 12.5};
             e.usandoLocalProducao = true;
             e.localProducao = 7;
         },
         [](const PecaPlanejada& x) {
             EXPECT_EQ(x.id_recipiente_industrial, 4);
             EXPECT_EQ(x.peso_recipiente, 12.5);
             EXPECT_EQ(x.id_local_producao, 7);
         }},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EntradaGravacao e = manualDemo(1, 10);
        c.ajuste(e);
        c.confere(plano(PlanejaGravacao(e, fatosDemo())).pecas.at(0));
    }
}

TEST(PlanoGravacao, AutomaticQuarteringAndTheOpenQuarterBoxes)
{
    struct Caso {
        const char* nome;
        std::vector<double> abertas;   // boxes Q_RegistroQuarteio answers
        int pecas;
        int quarteios;                 // quarterings planned
        std::vector<double> caixas;    // ID_LOTE_ENTRADA per piece (negative: a quartering's box)
        std::vector<int> jaConsumida;
    } casos[] = {
        {"no open box: the piece is quartered and weighs its new box", {}, 1, 1, {-1}, {0}},
        {"an open box: no quartering", {700}, 1, 0, {700}, {0}},
        // the box the first piece consumed is no longer open for the second
        {"two pieces, two open boxes", {700, 701}, 2, 0, {700, 700}, {0, 1}},
        {"two pieces, one open box: the second is quartered", {700}, 2, 1, {700, -1}, {0, 0}},
    };
    // Tracing the cases: with boxes 700 and 701, both pieces take 700 and the second is marked as
    // consumed by this confirmation; with only 700, the second piece finds no box, gets a
    // quartering's box (-1 until drawn), and neither piece counts as already consumed.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Quartered automatically from the carcass label with the case's open boxes; no drawn
        // values are passed, so quartering boxes stay unassigned.
        EntradaGravacao e = manualDemo(c.pecas, 60);
        FatosGravacao f = fatosDemo();
        quarteado(e, f, c.abertas);
        const PlanoGravacao p = plano(PlanejaGravacao(e, f));
        EXPECT_EQ(p.quarteios, c.quarteios);
        ASSERT_EQ(p.pecas.size(), c.caixas.size());
        for (size_t i = 0; i < c.caixas.size(); ++i) {
            EXPECT_EQ(p.pecas[i].id_lote_entrada, c.caixas[i]) << i;
            EXPECT_EQ(p.pecas[i].caixa_ja_consumida, c.jaConsumida[i]) << i;
        }
    }

    // with the values drawn: the quarter row, its box and number, the tares and the shelf life
    EntradaGravacao e = manualDemo(1, 61.25);
    FatosGravacao f = fatosDemo();
    quarteado(e, f, {});
    e.id_carcaca_pesagem = 70003;
    e.formatoNumeroCaixa.clear();
    e.imprimeEmpresa = 1;
    e.id_linha_producao = 7;
    e.codigo_almoxarifado_producao = 20;
    e.id_endereco_almoxarifado_linha = 103;
    Sorteios s;
    s.quarteios.push_back({7004, 600001, 60002});
    const PecaPlanejada x = plano(PlanejaGravacao(e, f, s)).pecas.at(0);
    EXPECT_EQ(x.insere_quarteio, 1);
    EXPECT_EQ(x.produto_composto, 0);
    EXPECT_EQ(x.id_quarteio, 7004);
    EXPECT_EQ(x.id_lote_entrada, 600001);
    EXPECT_EQ(x.numero_caixa, "00060002007");
    EXPECT_EQ(x.tara, 1.5);
    EXPECT_EQ(x.forma_pesagem, "Q");
    EXPECT_EQ(x.id_carcaca_pesagem, 70003);
    EXPECT_EQ(x.tara_embalagem, 0.24);
    EXPECT_EQ(x.tara_total, 0.24);
    EXPECT_EQ(x.tara_caixa, 0.12);
    EXPECT_EQ(x.codigo_sif, 2485);
    // The production date plus the 10 days of shelf life in the facts, at midnight.
    EXPECT_EQ(x.data_validade, QDateTime(e.dataProducao.addDays(10), QTime(0, 0)));
    EXPECT_EQ(x.id_endereco_almoxarifado, 103); // the line's address for a product quartered automatically

    // packaging that weighs less than nothing stops the piece; no shelf life cannot make the box
    f.tara_total = -0.1;
    EXPECT_EQ(std::get<Recusa>(PlanejaGravacao(e, f, s)).mensagem,
              "Valor da tara do produto não pode ser menor que zero! Verifique no cadastro do produto as embalagens "
              "cadastradas, embalagem individual e coletiva!");
    f.tara_total = 0.24;
    // Unlike the negative tare, this surfaces as std::runtime_error rather than as a Recusa.
    f.dias_validade.reset();
    EXPECT_THROW(PlanejaGravacao(e, f, s), std::runtime_error);
    // the open quarter boxes a piece needs must have been read
    f = fatosDemo();
    f.quarteio = {true, true, 1};
    EXPECT_THROW(PlanejaGravacao(e, f, s), std::logic_error);
}

TEST(PlanoGravacao, RefusalsOfTheFactsInThePiecesOrder)
{
    // Each case sets one or two failing facts on a two-piece entry; the last sets both the family
    // and the shipped flag to show that the family check wins.
    struct Caso {
        const char* nome;
        std::function<void(EntradaGravacao&, FatosGravacao&)> ajuste;
        QString mensagem;
        FormaMensagem forma;
    } casos[] = {
        {"the product outside the order's family",
         [](EntradaGravacao&, FatosGravacao& f) { f.familiaAceita = false; },
         "Produto não permitido porque não pertence à Família Matéria-Prima Industrial!", FormaMensagem::MensagensPesagem},
        {"the product outside the hindquarter's yield family",
         [](EntradaGravacao& e, FatosGravacao& f) {
             e.formaEntrada = 3;
             e.tipo_peca = 1;
             f.familiaAceita = false;
         },
         "O produto 2001 - Retalho Bovino 80/20 não pertence a família do Traseiro!. Verifique nos Parâmetros de "
         "Rendimento!!",
         FormaMensagem::MensagensPesagem},
        {"a shipped carcass piece",
         [](EntradaGravacao& e, FatosGravacao& f) {
             e.id_registro_abate = 1000000000001;
             f.expedida = true;
         },
         "Esta etiqueta ja foi expedida no sistema!!", FormaMensagem::Painel},
        {"the family comes before the shipped piece",
         [](EntradaGravacao& e, FatosGravacao& f) {
             e.id_registro_abate = 1000000000001;
             f.expedida = true;
             f.familiaAceita = false;
         },
         "Produto não permitido porque não pertence à Família Matéria-Prima Industrial!", FormaMensagem::MensagensPesagem},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EntradaGravacao e = manualDemo(2, 10);
        FatosGravacao f = fatosDemo();
        // The next number 3 appears in the log text of weighing-message refusals.
        f.proximoNumero = 3;
        c.ajuste(e, f);
        // std::get throws if the plan is accepted, so a case that should refuse cannot pass
        // unnoticed.
        const Recusa r = std::get<Recusa>(PlanejaGravacao(e, f));
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(r.forma, c.forma);
        if (r.forma == FormaMensagem::MensagensPesagem) {
            // Built from the first piece's id 800001, the next number 3, and its share of 5 from
            // the weight 10 split in two.
            EXPECT_EQ(r.textoLog, " ID_PESAGEM: 800001 NÚMERO: 3 PESO: 5 ");
        }
    }
    // no shipped piece: the later pieces are checked again when written
    EntradaGravacao e = manualDemo(2, 10);
    e.id_registro_abate = 1000000000001;
    EXPECT_TRUE(plano(PlanejaGravacao(e, fatosDemo())).verificaExpedidaPorPeca);
}

TEST(PlanoGravacao, AHookRackTakesEachPieceFromItsLabel)
{
    // Two labels hang on one rack; the entry's tare of 3 is shared, while order, species, address,
    // side and open box come from each label.
    EntradaGravacao e = manualDemo(2, 112.31);
    e.formaEntrada = 3;
    e.id_ordem_producao = 1001;
    e.tipo_peca = 1;
    e.pecasGancheira = 2;
    e.taraGancheira = 3;
    e.dadosEspecieVisivel = true;
    e.caixa.reset();
    e.id_lote_entrada = 0;
    std::vector<EtiquetaGancheira> etiquetas;
    FatosGravacao f = fatosDemo();
    for (int i = 1; i <= 2; ++i) {
        EtiquetaGancheira g;
        g.id_etiqueta = i;
        g.sequencial_produto = 1;
        g.id_ordem_producao = 1000 + i;
        g.id_especie = i;
        g.codbar_etiqueta = QStringLiteral("0005310%1001").arg(i);
        g.id_endereco_almoxarifado = 102 + i;
        g.id_registro_abate = 1000000000003.0;
        g.banda = i;
        etiquetas.push_back(g);
        // Each label gets its own open box, 500101 or 500102, and its species an allowed lot, so
        // both pieces plan without refusal.
        f.quarteios.push_back({{g.id_registro_abate, 1, g.banda, g.codbar_etiqueta}, {500100.0 + i}});
        f.lotesPorEspecie.emplace_back(g.id_especie, true);
    }
    e.etiquetasGancheira = etiquetas;
    const PlanoGravacao p = plano(PlanejaGravacao(e, f));
    // The entry's order comes first, then each label's order, with duplicates kept: 1001, then
    // 1001 and 1002.
    EXPECT_EQ(p.ordensATravar, (std::vector<double>{1001, 1001, 1002}));
    ASSERT_EQ(p.pecas.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const PecaPlanejada& x = p.pecas[i];
        EXPECT_EQ(x.id_ordem_producao, 1001 + i);
        EXPECT_EQ(x.etiqueta_rastreabilidade, etiquetas[i].codbar_etiqueta);
        EXPECT_EQ(x.id_lote_entrada, 500101 + i);
        EXPECT_EQ(x.id_especie_gado, i + 1);
        EXPECT_EQ(x.id_endereco_almoxarifado, 103 + i);
        EXPECT_EQ(x.banda, i + 1);
        // The rack tare of 3 split across pecasGancheira 2 gives 1.5 per piece.
        EXPECT_EQ(x.tara_gancheira, 1.5);
        EXPECT_EQ(x.atualiza_tara_gancheira, 1);
    }
    // a label whose species the lot does not allow ends the confirmation like an error
    f.lotesPorEspecie[1].second = false;
    // Species 2 belongs to the second label, so the refusal names code 2 and sets
    // abortaSilencioso.
    const Recusa r = std::get<Recusa>(PlanejaGravacao(e, f));
    EXPECT_TRUE(r.abortaSilencioso);
    EXPECT_EQ(r.mensagem, "Lote Informado não permitido para o usuário ou Espécie de Gado código 2. "
                          "Checar Cadastro de permissões do Lote e Espécies de Gado!!!");
}
