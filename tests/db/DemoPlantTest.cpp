// The demo plant answers the screens' first queries: the lines of the demo user, today's orders
// of the demo station in every state, the station's parameter row with its scales, stock boxes.
// The statements are those of tests/db/statements, run with the values the screens bind.
#include "support/BaseDemo.h"
#include "PreparaSql.h"

#include <QDate>
#include <QHash>

using db::Query;

// Runs the screens' statements on the demo database with the values the screens bind, and compares
// the rows.
class DemoPlant : public BaseDemo {
protected:
    void SetUp() override
    {
        BaseDemo::SetUp();
        // The statements are read from files once per process: the hash is static, and later tests
        // find it already filled.
        if (instrucoes.isEmpty()) {
            // The directory comes from KORVA_SOURCE_DIR, and each statement is stored under its
            // id, the name the tests open it by.
            for (const auto& i : testdb::leInstrucoesDeArquivos(qEnvironmentVariable("KORVA_SOURCE_DIR") +
                                                                 "/tests/db/statements"))
                instrucoes.insert(i.id, i.sql);
        }
    }
    // Opens the named statement with the given parameters; rows as "COLUMN=value" lists of the
    // columns asked for.
    QStringList abre(const QString& nome, const QVariantHash& params, const QStringList& colunas)
    {
        Query q(*database);
        // An unknown name gives an empty statement; the next check reports it with the name.
        q.setSQL(instrucoes.value(nome));
        EXPECT_FALSE(q.text().isEmpty()) << nome.toStdString();
        for (auto it = params.begin(); it != params.end(); ++it) {
            // A date goes in as a date-time at the start of that day in local time. Every other
            // value is bound as it is given.
            if (it.value().typeId() == QMetaType::QDate)
                q.ParamByName(it.key()).setDateTime(it.value().toDate().startOfDay());
            else
                q.ParamByName(it.key()).setValue(it.value());
        }
        q.Open();
        QStringList linhas;
        // Each row becomes its columns joined by '|', and a null shows as "-", e.g. "1|Desossa
        // Bovinos|D".
        for (; !q.Eof(); q.Next()) {
            QStringList valores;
            for (const QString& c : colunas)
                valores << (q.FieldByName(c).IsNull() ? QStringLiteral("-") : q.FieldByName(c).AsString());
            linhas << valores.join(u'|');
        }
        return linhas;
    }
    // Today's date is read from the database's clock, so the dates the statements compare against
    // agree with the server's day.
    QDate hoje() { return QDate::fromString(one("select to_char(sysdate(), 'YYYY-MM-DD')"), Qt::ISODate); }

    // Shared by every test of the fixture.
    static QHash<QString, QString> instrucoes;
};
QHash<QString, QString> DemoPlant::instrucoes;

TEST_F(DemoPlant, LinesOfTheDemoUser)
{
    // Two lines for the demo user; the company's default line is 1.
    EXPECT_EQ(abre("3.1 Q_Linha", {{"VERSAO_CONTROLE_ESTOQUE", 1}}, {"ID_LINHA_PRODUCAO", "DESCRICAO", "TIPO_PROCESSO"}),
              (QStringList{"1|Desossa Bovinos|D", "2|Industrializados|I"}));
    EXPECT_EQ(abre("3.1 Q_LinhaPadrao", {{"codigo_empresa", 1}}, {"ID_LINHA_PRODUCAO"}), QStringList{"1"});
}

TEST_F(DemoPlant, TodaysOrdersOfTheDemoStation)
{
    QVariantHash p{{"ID_LINHA_PRODUCAO", 1},       {"DATA_DESOSSA", hoje()},
                   {"ID_LOCAL_PRODUCAO", 0},       {"TERMINAL", "DESOSSA01"},
                   {"CONTROLA_PRODUCAO_TERMINAL", 1}, {"ID_PROCESSO", 0},
                   {"FILTRA_SITUACAO", 0},         {"PROGRAMADA", "X"},
                   {"ATIVA", "X"},                 {"DESATIVADA", "X"}};
    // order 1005 is released to the other station only
    EXPECT_EQ(abre("3.1 Q_PesagemDesossa", p, {"ID_ORDEM_PRODUCAO", "SITUACAO_TABELA_PCP", "CODIGO_PRODUTO"}),
              (QStringList{"1001|Iniciada|1001", "1002|Iniciada|1002", "1003|Programada|1003", "1004|Programada|1001"}));
    // Without station control, order 1005 is listed too, making five.
    p["CONTROLA_PRODUCAO_TERMINAL"] = 0;
    EXPECT_EQ(abre("3.1 Q_PesagemDesossa", p, {"ID_ORDEM_PRODUCAO"}).size(), 5);

    // the industrial line lists the states of production control, and what was weighed today
    p["ID_LINHA_PRODUCAO"] = 2;
    p["CONTROLA_PRODUCAO_TERMINAL"] = 1;
    // The industrial line reports SITUACAO_OP and the weight weighed today, e.g. 49.4 for order
    // 2001.
    EXPECT_EQ(abre("3.1 Q_PesagemDesossa", p, {"ID_ORDEM_PRODUCAO", "SITUACAO_OP", "PESADAS"}),
              (QStringList{"2001|Ativa|49.4", "2004|Ativa|0", "2002|Desativada|0", "2003|Programada|0"}));
    // With the state filter on and only "Desativada" given, just order 2002 remains.
    p["FILTRA_SITUACAO"] = 1;
    p["DESATIVADA"] = "Desativada";
    EXPECT_EQ(abre("3.1 Q_PesagemDesossa", p, {"ID_ORDEM_PRODUCAO"}), QStringList{"2002"});

    // the weighing screen's started orders of the line
    EXPECT_EQ(abre("3.2 Q_OrdemProducao",
                   {{"ID_LINHA_PRODUCAO", 1}, {"DATA_DESOSSA", hoje()}, {"TERMINAL", "DESOSSA01"},
                    {"CONTROLA_PRODUCAO_TERMINAL", 1}, {"ID_PROCESSO", 0}},
                   {"ID_ORDEM_PRODUCAO", "DESCRICAO_OP"}),
              (QStringList{"1001|OP: 101 -  Produto: 1001 - Traseiro Bovino Especial",
                           "1002|OP: 102 -  Produto: 1002 - Dianteiro Bovino com 5 Costelas"}));
}

TEST_F(DemoPlant, StationParametersWithItsScales)
{
    // One parameter row joins the station to its scale item 11, with routine G and 3 decimals.
    EXPECT_EQ(abre("3.1 Q_Parametro_Balanca", {{"CODIGO_EMPRESA", 1}, {"ESTACAO", "DESOSSA01"}},
                   {"ID_PARAMETRO_BALANCA", "NOME_ALIAS", "ID_PARAMETRO_BALANCA_ITEM", "ROTINA", "NUMERO_DECIMAIS"}),
              QStringList{"1|Desossa - Bancada 01|11|G|3"});
    // The network scale has no serial port, so PORTA shows "-".
    EXPECT_EQ(abre("3.2 qryBalanca", {{"CODIGO_EMPRESA", 1}, {"NOME_ESTACAO", "DESOSSA01"}},
                   {"ID_PARAMETRO_BALANCA_ITEM", "DESCRICAO_BALANCA", "PORTA", "INDICE"}),
              (QStringList{"11|Balança Bancada|COM1|1", "12|Balança Trilho (rede)|-|0"}));
    // Item 0 reads the default peripheral; item 12 reads the network scale with its address and
    // reader settings.
    EXPECT_EQ(abre("2.1 CarregaParametrosPeriferico padrao",
                   {{"NOME_ESTACAO", "DESOSSA01"}, {"CODIGO_EMPRESA", 1}, {"ITEM_BALANCA", 0}},
                   {"PORTA", "ROTINA", "COMUNICACAO"}),
              QStringList{"COM1|G|S"});
    EXPECT_EQ(abre("2.1 CarregaParametrosPeriferico item",
                   {{"NOME_ESTACAO", "DESOSSA01"}, {"CODIGO_EMPRESA", 1}, {"ITEM_BALANCA", 12}},
                   {"COMUNICACAO", "IP", "IP_PORTA", "PORTA_LEITOR", "TIPO_LEITOR", "POSICOES_PESO", "TAMANHO_STRING"}),
              QStringList{"I|127.0.0.1|4001|COM2|S|3|7"});
    // a station name written in lower case is another station
    EXPECT_TRUE(abre("3.1 Q_Parametro_Balanca", {{"CODIGO_EMPRESA", 1}, {"ESTACAO", "desossa01"}}, {"ESTACAO"}).isEmpty());
}

TEST_F(DemoPlant, StockBoxesAndLabels)
{
    // A box in stock is found by its number, unblocked.
    EXPECT_EQ(abre("5.1 Q_LoteEntrada", {{"codigo_empresa", 1}, {"numero_caixa", "00052001001"}},
                   {"ID_LOTE_ENTRADA", "CODIGO_PRODUTO", "PESO", "BLOQUEADO", "DESMONTAR_AUTOMATICO"}),
              QStringList{"500001|2001|24.85|0|0"});
    // consumed boxes are no longer in stock
    EXPECT_TRUE(abre("5.1 Q_LoteEntrada", {{"codigo_empresa", 1}, {"numero_caixa", "00052006001"}}, {"ID_LOTE_ENTRADA"}).isEmpty());
    // Two barcode field rows exist for key 11.
    EXPECT_EQ(abre("5.2 Q_ParametoCodigoBarras", {{"campo_chave", 11}, {"coluna_relacionada", ""}},
                   {"COLUNA_RELACIONADA", "POSICAO", "QTD_DIGITOS"}).size(), 2);
    // The block history builds the full message shown to the operator for box 500009.
    EXPECT_EQ(abre("5.2 Q_HistoricoBloqueioLoteEntrada", {{"ID_LOTE_ENTRADA", 500009}}, {"MENSAGEM_ERRO"}),
              QStringList{"Operação não permitida! Esse produto foi bloqueado pelo Setor: 1-Controle de Qualidade! "
                          "Pelo motivo: 1-Temperatura acima do limite! Verifique!"});
    EXPECT_EQ(abre("5.4 Q_EtiquetasGancheira", {{"ID_GANCHEIRA", "100000000000001"}}, {"NUMERO_CAIXA"}).size(), 2);
    // Each of the three rows repeats the pallet's total, 75.69.
    EXPECT_EQ(abre("5.4 Q_Pallet", {{"ID_PALLET", 900001}, {"ID_FAMILIA", 4}}, {"EXISTE_PRODUTO_RENDIMENTO", "PESO_TOTAL"}),
              (QStringList{"1|75.69", "1|75.69", "1|75.69"}));
    // Grouped by lot, the reception's two boxes each show the total 39.4.
    EXPECT_EQ(abre("5.6 Q_PalletAgrupadoPorLote",
                   {{"TIPO", "RP"}, {"ID_CHAVE", 7001}, {"CODIGO_PRODUTO", "00002003"}, {"ID_RASTREIO_ORIGEM", 0}},
                   {"NUMERO_CAIXA", "PESO_TOTAL"}),
              (QStringList{"730000012350|39.4", "730000012351|39.4"}));
    // Order 1002's slaughter destination prints labels with layout 20.
    EXPECT_EQ(abre("4.3 Q_VerificaDestino", {{"id_ordem_producao", 1002}},
                   {"IMPRIME_ETIQUETA", "LAYOUT", "MES_MAXIMO_CRONOLOGIA", "ORDEM_EXPORTACAO"}),
              QStringList{"1|20|30|1"});
    // The pH reading of slaughter record 1000000000001 with its hours and chamber.
    EXPECT_EQ(abre("4.3 Q_VerificaPH", {{"id_registro_abate", 1000000000001LL}}, {"HORAS", "VALOR_PH", "CAMARA"}),
              QStringList{"12|5.62|2 - Maturação Sanitária"});
    // The layout with ID_LAYOUT_EXP 10 is found with its 600 dpi field.
    EXPECT_EQ(abre("6.1 layout novo", {{"ID_LAYOUT_EXP", 10.0}}, {"LAYOUT_ETIQUETA_600DPI"}).size(), 1);
}
