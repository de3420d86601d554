// Raw-material returns on a copy of the demo plant, as the demo station's operator: the code typed
// by hand, the label read against the order, the confirmation (the remaining weight to the gram,
// two stations against one box, the box number, the label and the notice only after the commit)
// and the reversal of a return.
#include "returns/RetornoMateriaPrima.h"

#include "support/BaseDemo.h"
#include "support/EsperaBloqueio.h"

#include "db/Values.h"

#include <QRegularExpression>
#include <QThread>

#include <future>

using namespace returns;
using Situacao = ResultadoRetorno::Situacao;

namespace {

// Order 2001 ("Industrializados", planning table 201, line 2 with factory code 2) weighed boxes
// 00052006001 (500006, 23.920 kg) and 00052007001 (500007, 25.480 kg) this morning.
constexpr double kOrdem = 2001;

struct Estacao {
    explicit Estacao(const QString& nome, const QString& conninfo) : db(nome)
    {
        db.setConnectionString(conninfo);
        db.executeScript("select pkg_korva.set_empresa(1)");
    }
    db::Database db;
};

} // namespace

class Retornos : public BaseDemo {
protected:
    DadosEtiquetaRetorno caixa(const QString& numero)
    {
        ValidacaoEtiquetaRetorno v = ValidaEtiquetaRetorno(*database, numero, kOrdem);
        EXPECT_FALSE(v.erro);
        EXPECT_TRUE(v.dados.has_value());
        return v.dados.value_or(DadosEtiquetaRetorno{});
    }
    static PedidoRetorno pedido(const QString& codigo, double peso)
    {
        PedidoRetorno p;
        p.id_ordem_producao = kOrdem;
        p.codigoBarras = codigo;
        p.codigoProduto = QStringLiteral("2001");
        p.tara = 0.5;
        p.pesoLiquido = peso;
        p.pecas = 2;
        p.nomeTerminal = QStringLiteral("DESOSSA01");
        p.portaImpressora = QStringLiteral(" PRN ");
        return p;
    }
    ResultadoRetorno retorna(db::Database& db, const QString& codigo, double peso,
                             std::vector<labels::TEtiqueta>* etiquetas = nullptr,
                             recording::AvisosPesagem* avisos = nullptr)
    {
        const DadosEtiquetaRetorno d = caixa(codigo);
        return ConfirmaRetorno(db, pedido(codigo, peso), d,
                               [etiquetas](const labels::TEtiqueta& e) {
                                   if (etiquetas)
                                       etiquetas->push_back(e);
                               },
                               avisos);
    }
    QString retornado(int caixaLida)
    {
        return one(QStringLiteral("select coalesce(sum(peso_retorno), 0)::text from korva_pec.entrada_desossa_retorno "
                                  "where id_lote_entrada_lido = %1").arg(caixaLida));
    }
    QString caixasDoRetorno(int caixaLida)
    {
        return one(QStringLiteral("select count(*) from korva_pcp.lote_entrada l join korva_pec.entrada_desossa_retorno e "
                                  "on e.id_lote_entrada_retorno = l.id_lote_entrada where e.id_lote_entrada_lido = %1")
                       .arg(caixaLida));
    }
};

TEST(CodigoDigitado, CompletesShortCodesTo16Characters)
{
    const struct {
        const char* digitado;
        const char* esperado;
    } casos[] = {
        {"1234567", "R000000001234567"},   // R + 8 zeros + 7 digits
        {"A123", "A000000000000123"},      // A + 12 zeros + 3 digits
        {"R42", "R000000000000042"},
        {"5", "R000000000000005"},
        {"R100000000000111", "R100000000000111"},
        {"12345678901234567", "12345678901234567"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CompletaCodigoDigitado(QString::fromLatin1(c.digitado)), QString::fromLatin1(c.esperado)) << c.digitado;
}

TEST_F(Retornos, ATypedCodeIsCompletedOnlyWithoutALayoutOfItsLength)
{
    EXPECT_EQ(NormalizaCodigoRetorno(*database, " 1234567 ", true), "R000000001234567");
    EXPECT_EQ(NormalizaCodigoRetorno(*database, "A123", true), "A000000000000123");
    // lengths 8 and 11 are read by the plant's barcode layouts
    EXPECT_EQ(NormalizaCodigoRetorno(*database, "00052006001", true), "00052006001");
    EXPECT_EQ(NormalizaCodigoRetorno(*database, "00052006", true), "00052006");
    EXPECT_EQ(NormalizaCodigoRetorno(*database, "PA", true), "PA");
    // read by the reader: as it came
    EXPECT_EQ(NormalizaCodigoRetorno(*database, "1234567", false), "1234567");
}

TEST_F(Retornos, TheLabelReadMustBeABoxTheOrderWeighedOnAnActiveTable)
{
    ValidacaoEtiquetaRetorno v = ValidaEtiquetaRetorno(*database, QStringLiteral("00052006001"), kOrdem);
    ASSERT_TRUE(v.dados);
    EXPECT_FALSE(v.erro);
    EXPECT_TRUE(v.mensagens.empty());
    EXPECT_EQ(v.dados->id_lote_entrada, 500006);
    EXPECT_DOUBLE_EQ(v.dados->peso_desossa, 23.92);
    EXPECT_EQ(v.dados->codigo_produto, "2001");
    EXPECT_EQ(v.dados->id_tabela_pcp_producao, 201);

    // a box the order did not weigh, and an unknown code: both messages, in this order
    for (const char* codigo : {"00052001001", "R000000001234567"}) {
        v = ValidaEtiquetaRetorno(*database, QString::fromLatin1(codigo), kOrdem);
        EXPECT_TRUE(v.erro) << codigo;
        EXPECT_FALSE(v.dados) << codigo;
        ASSERT_EQ(v.mensagens.size(), 2u) << codigo;
        EXPECT_EQ(v.mensagens[0], (MensagemRetorno{MensagemRetorno::Forma::Mensagem, kMsgEtiquetaInvalida, 16}));
        EXPECT_EQ(v.mensagens[1], (MensagemRetorno{MensagemRetorno::Forma::Mensagem, kMsgOrdemNaoEncontrada, 16}));
    }

    // the planning table stopped in production control
    db::Transaction t(*database);
    comoDono("update korva_pcp.historico_horas_tabela_pcp set data_fim = sysdate() where id_tabela_pcp = 201");
    v = ValidaEtiquetaRetorno(*database, QStringLiteral("00052006001"), kOrdem);
    EXPECT_TRUE(v.erro);
    ASSERT_EQ(v.mensagens.size(), 1u);
    EXPECT_EQ(v.mensagens[0].forma, MensagemRetorno::Forma::Padrao);
    EXPECT_EQ(v.mensagens[0].tamanhoFonte, 24);
    EXPECT_TRUE(v.mensagens[0].texto.startsWith("Atenção! \rA Ordem de Produção 201 Linha: Industrializados Data: "))
        << v.mensagens[0].texto.toStdString();
    EXPECT_TRUE(v.mensagens[0].texto.endsWith("\r , não esta ativa no Controle de Produção!"));
}

TEST_F(Retornos, ProductsOfThePlanningTable)
{
    std::optional<ProdutoRetorno> p = LocalizaProdutoRetorno(*database, QStringLiteral(" 2001 "), 201);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->id_ordem_producao, kOrdem);
    EXPECT_FALSE(p->descricao.isEmpty());
    EXPECT_FALSE(LocalizaProdutoRetorno(*database, QStringLiteral("2001"), 101));
    EXPECT_FALSE(LocalizaProdutoRetorno(*database, QStringLiteral("2001; drop table x"), 201));
    EXPECT_FALSE(LocalizaProdutoRetorno(*database, QString(), 201));
}

TEST_F(Retornos, ChecksBeforeAnyStatementInTheScreensOrder)
{
    const struct {
        double tara;
        const char* codigo;
        const char* produto;
        double peso;
        const char* mensagem;
        bool erroCodigo;
    } casos[] = {
        {-1.5, "", "", 0, "Valor Tara (-1.50) não pode ser menor que zero!", true},
        {0, "  ", "2001", 5, "É necessário informar o Código de Barras!", true},
        {0, "00052006001", "", 5, "É necessário informar o Código do Produto!", true},
        {0, "00052006001", "2001", 0, "Peso Zerado(0)!\rPeso Inválido!!", false},
        {0, "00052006001", "2001", 0.0004, "Peso Zerado(0)!\rPeso Inválido!!", false},
    };
    for (const auto& c : casos) {
        PedidoRetorno p = pedido(QString::fromUtf8(c.codigo), c.peso);
        p.tara = c.tara;
        p.codigoProduto = QString::fromUtf8(c.produto);
        std::optional<ResultadoRetorno> r = RecusaSemConsulta(p);
        ASSERT_TRUE(r) << c.mensagem;
        EXPECT_EQ(r->mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r->erroCodigoBarras, c.erroCodigo) << c.mensagem;
    }
    EXPECT_FALSE(RecusaSemConsulta(pedido(QStringLiteral("00052006001"), 0.001)));
}

TEST_F(Retornos, TheExactRestIsAcceptedAndOneGramMoreRefused)
{
    std::vector<labels::TEtiqueta> etiquetas;
    recording::AvisosPesagem avisos;
    int ouvidos = 0;
    auto inscricao = avisos.inscreve([&ouvidos](const recording::Aviso&) { ++ouvidos; });

    db::Transaction t(*database);
    ResultadoRetorno r = retorna(*database, "00052006001", 20.0, &etiquetas, &avisos);
    ASSERT_EQ(r.situacao, Situacao::Gravado) << r.mensagem.toStdString();
    EXPECT_EQ(r.textoSucesso, "Etiqueta : 00052006001. Peso Liquido: 20.00, Gravada com Sucesso");

    // the new box: the number of line 2 (eight digits, factory code 002), the label's product and
    // days, the weight, pieces and tare; the return row ties it to the box read and the order
    const QString id = db::numberText(r.retorno.id_lote_entrada_retorno);
    EXPECT_TRUE(QRegularExpression("^[0-9]{8}002$").match(r.retorno.numero_caixa_retorno).hasMatch())
        << r.retorno.numero_caixa_retorno.toStdString();
    EXPECT_EQ(one("select concat_ws('|', numero_caixa, sequencial_produto, peso, quantidade, tara_total, "
                  "producao, desossa, nome_terminal, to_char(data_validade, 'HH24:MI')) "
                  "from korva_pcp.lote_entrada where id_lote_entrada = " + id),
              r.retorno.numero_caixa_retorno + "|10|20.000|2|0.5|1|1|DESOSSA01|00:00");
    EXPECT_EQ(one("select concat_ws('|', id_ordem_producao, id_lote_entrada_lido, peso_retorno, qtde_pecas_retorno) "
                  "from korva_pec.entrada_desossa_retorno where id_lote_entrada_retorno = " + id),
              "2001|500006|20.000|2");
    // the label record of the new box
    EXPECT_EQ(r.etiqueta.numeroCaixa, r.retorno.numero_caixa_retorno);
    EXPECT_EQ(r.etiqueta.portaImpressora, "PRN");
    EXPECT_EQ(r.etiqueta.qtdEtiquetas, 1);
    EXPECT_FALSE(r.etiqueta.seta2ViaImpressa);
    EXPECT_FALSE(r.etiqueta.usaSpoolImpressora);
    EXPECT_EQ(r.etiqueta.idLayoutImpressao, 30);

    // 3.921 kg more is one gram above what the order weighed of the box
    r = retorna(*database, "00052006001", 3.921, &etiquetas, &avisos);
    EXPECT_EQ(r.situacao, Situacao::Recusado);
    EXPECT_TRUE(r.erroCodigoBarras);
    EXPECT_EQ(r.mensagem, "Atenção! O Peso da Etiqueta Lida: 23.920 é Menor que o Peso de Retorno: 23.921 ! ");
    EXPECT_TRUE(database->InTransaction());
    EXPECT_EQ(retornado(500006), "20.000");
    // the exact rest, even as a scale's floating-point figure
    r = retorna(*database, "00052006001", 23.92 - 20.0, &etiquetas, &avisos);
    EXPECT_EQ(r.situacao, Situacao::Gravado) << r.mensagem.toStdString();
    EXPECT_EQ(retornado(500006), "23.920");
    EXPECT_EQ(caixasDoRetorno(500006), "2");

    // inside a transaction somebody else owns: nothing printed or announced until it commits, and
    // its rollback drops both
    EXPECT_TRUE(etiquetas.empty());
    EXPECT_EQ(ouvidos, 0);
    t.rollback();
    EXPECT_TRUE(etiquetas.empty());
    EXPECT_EQ(ouvidos, 0);
    EXPECT_EQ(retornado(500006), "0");
}

TEST_F(Retornos, NoBoxNumberRefusesAndUndoesTheReturn)
{
    std::vector<labels::TEtiqueta> etiquetas;
    db::Transaction t(*database);
    // the box numbering is exhausted: no number can be drawn
    comoDono("DO $$ BEGIN PERFORM nextval('korva_pcp.sq_numero_caixa'); "
             "EXECUTE format('ALTER SEQUENCE korva_pcp.sq_numero_caixa MAXVALUE %s', "
             "(SELECT last_value FROM korva_pcp.sq_numero_caixa)); END $$");
    const QString lotes = one("select count(*) from korva_pcp.lote_entrada");
    ResultadoRetorno r = retorna(*database, "00052006001", 5, &etiquetas);
    EXPECT_EQ(r.situacao, Situacao::Falhou);
    EXPECT_TRUE(r.mensagem.contains("sq_numero_caixa")) << r.mensagem.toStdString();
    EXPECT_EQ(one("select count(*) from korva_pcp.lote_entrada"), lotes);
    EXPECT_EQ(retornado(500006), "0");
    t.commit();
    EXPECT_TRUE(etiquetas.empty());
}

TEST_F(Retornos, ACommittedReturnIsPrintedAndAnnouncedAfterItsCommitThenReversed)
{
    Estacao outra(QStringLiteral("Outra"), scratch->conninfo(QStringLiteral("OPERADOR")));
    std::vector<QString> vistosNaImpressao;
    recording::AvisosPesagem avisos;
    std::vector<recording::RetornoGravado> ouvidos;
    auto inscricao = avisos.inscreve([&ouvidos](const recording::Aviso& a) {
        if (auto* r = std::get_if<recording::RetornoGravado>(&a))
            ouvidos.push_back(*r);
    });

    const DadosEtiquetaRetorno d = caixa("00052007001");
    const ResultadoRetorno r = ConfirmaRetorno(*database, pedido("00052007001", 5.25), d,
        [&](const labels::TEtiqueta& e) {
            // asked for once the return is there for everybody
            EXPECT_FALSE(database->InTransaction());
            db::Query q(outra.db);
            q.setSQL("select count(*) from korva_pcp.lote_entrada where numero_caixa = '" + e.numeroCaixa + "'");
            q.Open();
            vistosNaImpressao.push_back(q.Fields(0).AsString());
        },
        &avisos);
    ASSERT_EQ(r.situacao, Situacao::Gravado) << r.mensagem.toStdString();
    EXPECT_EQ(vistosNaImpressao, std::vector<QString>{"1"});
    ASSERT_EQ(ouvidos.size(), 1u);
    EXPECT_EQ(ouvidos[0].id_lote_entrada_lido, 500007);
    EXPECT_DOUBLE_EQ(ouvidos[0].peso_retorno, 5.25);
    EXPECT_FALSE(ouvidos[0].estorno);

    // the reversal dialog: the newest return, a return by its box number, and a number that is no
    // return of the order chooses nothing (never the newest in its place)
    LocalizacaoRetorno l = LocalizaEtiquetaRetorno(*database, kOrdem);
    ASSERT_TRUE(l.retorno);
    EXPECT_EQ(l.numeroCaixa(), r.retorno.numero_caixa_retorno);
    EXPECT_EQ(l.retorno->id_lote_entrada_retorno, r.retorno.id_lote_entrada_retorno);
    EXPECT_TRUE(l.retorno->descricao_produto.startsWith("2001 - "));
    l = LocalizaEtiquetaRetorno(*database, kOrdem, r.retorno.numero_caixa_retorno);
    ASSERT_TRUE(l.retorno);
    for (const QString& outro : {QStringLiteral("00052007001"), QStringLiteral("99999999999")}) {
        LocalizacaoRetorno n = LocalizaEtiquetaRetorno(*database, kOrdem, outro);
        EXPECT_FALSE(n.retorno);
        EXPECT_EQ(n.mensagem, kMsgEtiquetaInexistente);
        EXPECT_TRUE(n.numeroCaixa().isEmpty());
    }
    EXPECT_FALSE(LocalizaEtiquetaRetorno(*database, 2002).retorno);

    // shipped meanwhile (after the dialog read the row): the server refuses it and deletes nothing
    {
        db::Transaction t(*database);
        comoDono("update korva_pcp.lote_entrada set expedido = 1 where id_lote_entrada = "
                 + db::numberText(r.retorno.id_lote_entrada_retorno));
        ResultadoEstornoRetorno e = EstornaRetorno(*database, *l.retorno, 1);
        EXPECT_FALSE(e.estornado);
        EXPECT_EQ(e.mensagem, "Operação não permitida! Esta Etiqueta já foi baixada no estoque!");
        EXPECT_EQ(caixasDoRetorno(500007), "1");
        // as the dialog's row says it
        RetornoRegistrado lido = *LocalizaEtiquetaRetorno(*database, kOrdem).retorno;
        EXPECT_EQ(lido.expedido, 1);
        EXPECT_EQ(EstornaRetorno(*database, lido, 1).mensagem, e.mensagem);
        RetornoRegistrado cancelado = lido;
        cancelado.expedido = 0;
        cancelado.cancelado = 1;
        EXPECT_EQ(EstornaRetorno(*database, cancelado, 1).mensagem,
                  "Operação não permitida! Esta Etiqueta foi Cancelada ou Utilizada na Entada Desossa!");
    }

    // the reversal: both rows go together, the company set for it alone, announced after the commit
    exec("select pkg_korva.set_empresa(7)");
    const ResultadoEstornoRetorno e = EstornaRetorno(*database, *l.retorno, 1, &avisos);
    EXPECT_TRUE(e.estornado);
    EXPECT_EQ(e.mensagem, "Estorno realizado com sucesso!");
    EXPECT_FALSE(database->InTransaction());
    EXPECT_EQ(one("select pkg_korva.get_empresa()"), "7");
    EXPECT_EQ(caixasDoRetorno(500007), "0");
    EXPECT_EQ(one("select count(*) from korva_pcp.lote_entrada where id_lote_entrada = "
                  + db::numberText(r.retorno.id_lote_entrada_retorno)),
              "0");
    ASSERT_EQ(ouvidos.size(), 2u);
    EXPECT_TRUE(ouvidos[1].estorno);
    // reversed twice (another station was quicker): nothing more is deleted
    EXPECT_FALSE(EstornaRetorno(*database, *l.retorno, 1).estornado);
    exec("select pkg_korva.set_empresa(1)");
    // the box's weight is available again
    EXPECT_EQ(retorna(*database, "00052007001", 25.48).situacao, Situacao::Gravado);
    EXPECT_EQ(EstornaRetorno(*database, *LocalizaEtiquetaRetorno(*database, kOrdem).retorno, 1).estornado, true);
}

TEST_F(Retornos, TwoStationsReturningAgainstOneBoxCannotExceedIt)
{
    Estacao b(QStringLiteral("Estacao_B"), scratch->conninfo(QStringLiteral("OPERADOR")));
    Estacao observador(QStringLiteral("Observador"), scratch->conninfo(QStringLiteral("OPERADOR")));
    const DadosEtiquetaRetorno d = caixa("00052007001");   // 25.480 kg

    // A records 15 kg inside a transaction it has not committed; B, asking for 15 kg more, waits
    db::Transaction ta(*database);
    ASSERT_EQ(ConfirmaRetorno(*database, pedido("00052007001", 15), d, {}).situacao, Situacao::Gravado);
    b.db.releaseThread();
    auto fb = std::async(std::launch::async, [&b, &d]() {
        ResultadoRetorno r = ConfirmaRetorno(b.db, pedido("00052007001", 15), d, {});
        b.db.releaseThread();
        return r;
    });
    ASSERT_TRUE(testsupport::EsperaBloqueio(observador.db));
    ta.commit();
    ASSERT_EQ(fb.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const ResultadoRetorno rb = fb.get();
    EXPECT_EQ(rb.situacao, Situacao::Recusado);
    EXPECT_EQ(rb.mensagem, "Atenção! O Peso da Etiqueta Lida: 25.480 é Menor que o Peso de Retorno: 30.000 ! ");
    EXPECT_FALSE(b.db.InTransaction());
    EXPECT_EQ(retornado(500007), "15.000");

    ASSERT_TRUE(EstornaRetorno(*database, *LocalizaEtiquetaRetorno(*database, kOrdem).retorno, 1).estornado);
    EXPECT_EQ(retornado(500007), "0");
}
