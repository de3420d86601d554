// The station's parameters from KORVA_PCP.PARAMETRO_BALANCA and its scale items, the port stored
// through the server routine, and port detection storing the port it found.
#include "support/LinhasDeTeste.h"

#include "devices/ParametrosEstacao.h"
#include "devices/Portas.h"
#include "support/ScratchDatabase.h"

#include "db/Query.h"

#include <gtest/gtest.h>

#include <memory>

using namespace devices;

namespace {

// Station 1 "DESOSSA01" of company 1 with four scale items: 11 (default, generic scale type,
// its own serial settings), 12 (network, no scale type, most values left to the station), 13 (not
// default, TOLEDO) and 14 (not default, empty texts in it and in its scale type). Station 2
// "BALANCA02" has no items; station 3 "SO_EXTRAS" has only non-default items; station 4
// "dois_padroes" (stored in lower case) has two default items.
const char* const kEstacoes = R"SQL(
insert into korva_fis.empresa (codigo_empresa, razao_social, sif) values (1, 'Frigorífico Modelo Ltda', 1234);
insert into korva_pcp.balanca (id_balanca, descricao, nome_modelo_balanca, rotina, forma_envio_peso,
                               posicao_inicio_seq_pesagem, tamanho_seq_pesagem)
values (1, 'Genérica', 'generica', 'g', 3, 7, 4),
       (2, 'Toledo', 'TOLEDO', 'F', null, null, null),
       (3, 'Sem rotina', 'LIDER', null, null, null, null),
       (4, 'Textos vazios', '', '', null, null, null);
insert into korva_pcp.parametro_balanca
  (id_parametro_balanca, codigo_empresa, estacao, balanca, armazena_buffer, bits_dados, bits_parada,
   bits_segundos, caracter_estab, caracter_zerada, controle_fluxo, fim_string, inicio_string, intervalo_peso,
   mascara_string_peso, numero_decimais, paridade, porta, posicoes_estab, posicoes_peso,
   quantidade_verificacao_peso, sleep, tamanho_string, utiliza_estabilizacao_balanca, variacao_verificacao_peso,
   utiliza_estabilizacao_balancao, porta_leitor, tipo_leitor, string_inicio_leitor, string_fim_leitor,
   bits_segundos_leitor, bits_dados_leitor, bits_parada_leitor, paridade_leitor, controle_fluxo_leitor,
   enviar_feedback_leitor_serial, ativa_leitor_2, porta_leitor_2, tipo_leitor_2, paridade_leitor_2,
   controle_fluxo_leitor_2, env_feedback_leitor_serial_2, string_inicio_leitor_2, string_fim_leitor_2,
   utiliza_leitor_ph, porta_leitor_ph, paridade_leitor_ph, numero_decimais_medicao_ph,
   equip_clas_confirmacao_auto, equip_clas_porta, equip_clas_bits_parada, equip_clas_paridade,
   equip_clas_inicio_pcm, usa_spool_impressao_etiqueta, terminal_sem_porta_serial, utiliza_rfid,
   trocar_prod_balanca_zerada, terminal_dif, porta_impressora_1, porta_impressora_2)
values
  (1, 1, 'DESOSSA01', 'Bancada', 1, 7, 2, 4800, 'ST', 'Zz', 'software', 3, 2, 500,
   '#0.000', 2, 'par', 'com9', 4, 5, 3, 20, 6, 0, 0.4,
   0, 'com2', 'S', '*', E'\r\n', 19200, 8, 1.5, 'ímpar', 'HARDWARE',
   1, 1, 'com5', 'S', 'IMPAR', null, 2, '<', '>',
   1, '/dev/ttyUSB7', null, 1,
   1, 'com6', 1.5, 'Marca',
   12, 1, 0, 1,
   1, 3, 'LPT1', 'Servidor\Zebra'),
  (2, 1, 'BALANCA02', 'GENERICA', 0, 8, null, 9600, 'S', null, null, 13, 0, null,
   null, 3, 'NENHUM', 'COM1', 1, 3, 2, 0, 7, 1, 0.6,
   1, null, 'L', null, null, null, null, null, null, null,
   0, 0, null, null, null, null, null, null, null,
   0, null, null, null,
   0, null, null, null,
   null, 0, 1, 0,
   0, 0, null, null),
  (3, 1, 'SO_EXTRAS', null, 0, 8, 1, 9600, 'S', null, null, 13, 0, null, null, 3, null, 'COM1', 1, 3, 2, 0, 7,
   1, 0, 1, null, null, null, null, null, null, null, null, null, 0, 0, null, null, null, null, null, null, null,
   0, null, null, null, 0, null, null, null, null, 0, 0, 0, 0, 0, null, null),
  (4, 1, 'dois_padroes', null, 0, 8, 1, 9600, 'S', null, null, 13, 0, null, null, 3, null, 'COM1', 1, 3, 2, 0, 7,
   1, 0, 1, null, null, null, null, null, null, null, null, null, 0, 0, null, null, null, null, null, null, null,
   0, null, null, null, 0, null, null, null, null, 0, 0, 0, 0, 0, null, null);
insert into korva_pcp.parametro_balanca_item
  (id_parametro_balanca_item, id_parametro_balanca, id_balanca, descricao, padrao, comunicacao, ip, ip_porta,
   detectar_porta_serial, tamanho_buffer, comando_leitura_balanca, protocolo_captura_peso, forma_envio_peso,
   armazena_buffer, bits_dados, bits_parada, bits_segundos, caracter_estab, paridade, controle_fluxo, porta,
   fim_string, inicio_string, numero_decimais, posicoes_estab, posicoes_peso, tamanho_string,
   utiliza_estabilizacao_balanca, quantidade_verificacao_peso, variacao_verificacao_peso, sleep)
values
  (11, 1, 1, 'Bancada', 1, 'S', null, null, 1, 40, 5, 1, null,
   0, 8, 1, 9600, 'E', 'NENHUM', 'nenhum', 'com3',
   13, 0, 3, 1, 3, 7, 1, 2, 0.5, 0),
  (12, 1, null, 'Trilho', null, 'I', '127.0.0.1', 4001, 0, null, null, 0, 2,
   null, null, null, null, null, null, null, null,
   null, null, null, null, null, null, null, null, null, null),
  (13, 1, 2, 'Toledo', 0, 'S', null, null, 0, null, null, 0, null,
   null, null, null, null, null, null, null, '/dev/serial/by-id/usb-Balanca',
   null, null, null, null, null, null, null, null, null, null),
  (14, 1, 4, 'Vazia', 0, 'S', null, null, 0, null, null, 0, null,
   null, null, null, null, '', '', '', '',
   null, null, null, null, null, null, null, null, null, null),
  (31, 3, 3, 'Extra', 0, 'S', null, null, 0, null, null, 0, null,
   null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, null),
  (42, 4, 3, 'Segunda', 1, 'S', null, null, 0, null, null, 0, null,
   null, null, null, null, null, null, null, 'COM42', null, null, null, null, null, null, null, null, null, null),
  (41, 4, 3, 'Primeira', 1, 'S', null, null, 0, null, null, 0, null,
   null, null, null, null, null, null, null, 'COM41', null, null, null, null, null, null, null, null, null, null);
)SQL";

// Fixture that shares one scratch database across the whole suite and gives each test its own
// connection inside a transaction, so whatever GravaPortaBalanca or port detection writes is
// rolled back and every test sees the kEstacoes rows unchanged.
class ParametrosEstacao : public ::testing::Test {
protected:
    // Runs once before the first test: the scratch database is created and loaded through the
    // admin connection, so the rows are committed and visible to each per-test connection.
    static void SetUpTestSuite()
    {
        scratch = new testsupport::ScratchDatabase();
        // The whole script runs in one call; the items point at station and scale-type rows by id,
        // and the script inserts those rows before the items.
        scratch->adminExec(QString::fromUtf8(kEstacoes));
    }
    // Runs once after the last test; the scratch pointer is nulled after deletion so the static
    // never dangles.
    static void TearDownTestSuite()
    {
        delete scratch;
        scratch = nullptr;
    }
    void SetUp() override
    {
        // A new Database per test, pointed at the scratch database's connection info before the
        // transaction starts.
        database = std::make_unique<db::Database>(db::kDataBase);
        database->setConnectionString(scratch->conninfo());
        database->StartTransaction(); // every test leaves the rows as they were
    }
    void TearDown() override
    {
        // InTransaction is checked first so a transaction already ended during the test is not
        // rolled back a second time.
        if (database->InTransaction())
            database->Rollback();
    }
    // Reads an item's stored port straight from the table, not through
    // CarregaParametrosPeriferico, so tests can check what was written; it runs on this test's
    // connection and so sees the transaction's uncommitted changes.
    QString portaDoItem(int item)
    {
        db::Query q(*database);
        q.setSQL(QStringLiteral("select porta from korva_pcp.parametro_balanca_item where id_parametro_balanca_item = :i"));
        q.ParamByName(QStringLiteral("i")).setInteger(item);
        q.Open();
        // The select names the column in lower case while the field is looked up as PORTA.
        return q.FieldByName(QStringLiteral("PORTA")).AsString();
    }

    static testsupport::ScratchDatabase* scratch;
    std::unique_ptr<db::Database> database;
};
// Starts null and is only set by SetUpTestSuite.
testsupport::ScratchDatabase* ParametrosEstacao::scratch = nullptr;

} // namespace

// Without an item id the load joins DESOSSA01 with item 11, its one default item (padrao = 1); the
// checks group values taken from the item, station values used where item columns are null, values
// of scale type 1, and columns found only on items.
TEST_F(ParametrosEstacao, TheDefaultItemWithItsValuesOverTheStations)
{
    const TParametrizacaoPeriferico r = CarregaParametrosPeriferico(1, QStringLiteral("DESOSSA01"));
    ASSERT_TRUE(r.Parametrizado);
    // item values win
    EXPECT_EQ(r.PortaComunicacao, QStringLiteral("COM3"));
    // The item's 9600 overrides the station's 4800, and likewise 8 data bits over 7 and 1 stop bit
    // over 2; the item's port 'com3' also comes back upper-cased.
    EXPECT_EQ(r.BitsSegundos, 9600);
    EXPECT_EQ(r.BitsDados, 8);
    EXPECT_DOUBLE_EQ(r.BitsParada, 1);
    // Item 11 stores 'NENHUM' for parity and lower-case 'nenhum' for flow control, and both map to
    // the "none" values, so flow-control text is matched regardless of case.
    EXPECT_EQ(r.Paridade, ppNenhum);
    EXPECT_EQ(r.ControleFluxo, cfNenhum);
    // The item's 'E' replaces the station's 'ST'; fim_string 13 and inicio_string 0 likewise
    // replace the station's 3 and 2.
    EXPECT_EQ(r.CaracterEstab, QStringLiteral("E"));
    EXPECT_EQ(r.CaracterFim, 13);
    EXPECT_EQ(r.CaracterInicio, 0);
    EXPECT_EQ(r.NumeroDecimais, 3);
    EXPECT_EQ(r.PosicoesInicioEstab, 1);
    EXPECT_EQ(r.PosicoesInicioPeso, 3);
    EXPECT_EQ(r.TamanhoString, 7);
    EXPECT_EQ(r.UtilizaEstabilizacaoBalanca, 1);
    EXPECT_EQ(r.QuantidadeVerificacaoPeso, 2);
    EXPECT_DOUBLE_EQ(r.VariacaoVerificacaoPeso, 0) << "0.5 read as an integer, ties to even";
    // The item's armazena_buffer 0 wins over the station's 1: a zero is a value, not a reason to
    // fall back.
    EXPECT_FALSE(r.ArmazenaBuffer);
    // station values where the item has none
    EXPECT_EQ(r.CaracterOsc, QStringLiteral("Z"));
    // The item has no mask, interval or caracter_zerada columns, so these come from the station
    // row; CaracterOsc keeps only the first character of 'Zz'.
    EXPECT_EQ(r.MascaraStringPeso, QStringLiteral("#0.000"));
    EXPECT_EQ(r.IntervaloPeso, 500);
    // the scale type
    EXPECT_EQ(r.Balanca, QStringLiteral("GENERICA"));
    // Scale type 1 stores rotina 'g' and model 'generica', which come back upper-cased; with the
    // item's forma_envio_peso null, the send mode 3 and the sequence position 7 and length 4 come
    // from the scale type.
    EXPECT_EQ(r.TipoRotinaBalanca, QStringLiteral("G"));
    EXPECT_EQ(r.FormaEnvioPeso, 3);
    EXPECT_EQ(r.PosicaoInicioIndicadorPesagem, 7);
    EXPECT_EQ(r.TamanhoIndicadorPesagem, 4);
    // item-only columns
    EXPECT_EQ(r.balancaComunicacao, QStringLiteral("S"));
    // These fields exist only on the item row: comunicacao 'S', detectar_porta_serial 1 and
    // tamanho_buffer 40.
    EXPECT_EQ(r.detectar_porta_serial, 1);
    EXPECT_EQ(r.TamanhoBuffer, 40);
    // ComandoLeituraPrix is read from comando_leitura_balanca 5, and both protocol fields take the
    // item's protocolo_captura_peso 1.
    EXPECT_EQ(r.ComandoLeituraPrix, 5);
    EXPECT_EQ(r.protocoloBalancaPrix, 1);
    EXPECT_EQ(r.protocoloCapturaPeso, 1);
    EXPECT_DOUBLE_EQ(r.id_parametro_balanca_item.toDouble(), 11);
    EXPECT_DOUBLE_EQ(r.id_parametro_balanca.toDouble(), 1);

    // the station's readers, pH meter, classifier, printers and flags
    EXPECT_EQ(r.UtilizaEstabilizacaoBalancao, 0);
    // From here on everything comes from the station row; porta_leitor 'com2' is upper-cased like
    // the scale port.
    EXPECT_EQ(r.PortaComunicacaoLeitor, QStringLiteral("COM2"));
    EXPECT_EQ(r.TipoLeitor, QStringLiteral("S"));
    EXPECT_EQ(r.StringInicioLeitor, QStringLiteral("*"));
    // The fixture writes E'\r\n', a PostgreSQL escape string, so the stored end string is a real
    // carriage return and line feed.
    EXPECT_EQ(r.StringFimLeitor, QStringLiteral("\r\n"));
    EXPECT_EQ(r.BitsSegundosLeitor, 19200);
    // The reader's stop bits keep their fraction, 1.5, unlike the classifier's stop bits further
    // on.
    EXPECT_DOUBLE_EQ(r.BitsParadaLeitor, 1.5);
    EXPECT_EQ(r.ParidadeLeitor, ppImpar) << "\"ímpar\" in lower case";
    EXPECT_EQ(r.ControleFluxoLeitor, cfHardware);
    // The feedback flag passes through as the integer stored.
    EXPECT_EQ(r.EnviarFeedBackLeitorSerial, 1);
    EXPECT_EQ(r.AtivaLeitor2, 1);
    EXPECT_EQ(r.PortaComunicacaoLeitor2, QStringLiteral("COM5"));
    // The stored 'IMPAR' lands on ppEspaco, the same value a null parity gives for the pH reader,
    // while the accented lower-case 'ímpar' gives ppImpar.
    EXPECT_EQ(r.ParidadeLeitor2, ppEspaco) << "without the accent";
    // A null controle_fluxo_leitor_2 gives cfNenhum.
    EXPECT_EQ(r.ControleFluxoLeitor2, cfNenhum);
    // env_feedback_leitor_serial_2 stores 2 and that value is kept, not reduced to a 0/1 flag.
    EXPECT_EQ(r.EnviarFeedBackLeitorSerial2, 2);
    EXPECT_EQ(r.StringInicioLeitor2, QStringLiteral("<"));
    EXPECT_EQ(r.TerminalPossuiLeitorPH, 1);
    EXPECT_EQ(r.PortaComunicacaoLeitorPH, QStringLiteral("/dev/ttyUSB7")) << "a device path keeps its case";
    EXPECT_EQ(r.ParidadeLeitorPH, ppEspaco) << "a null parity";
    // numero_decimais_medicao_ph 1 passes through.
    EXPECT_EQ(r.NumeroDecimaisMedicaoPH, 1);
    // equip_clas_confirmacao_auto 1 becomes true.
    EXPECT_TRUE(r.EquipClasConfirmacaoAuto);
    EXPECT_EQ(r.EquipClasPortaComunicacao, QStringLiteral("COM6"));
    EXPECT_DOUBLE_EQ(r.EquipClasBitsParada, 2) << "1.5 read as an integer, ties to even";
    // The mixed-case 'Marca' maps to ppMarca.
    EXPECT_EQ(r.EquipClasParidade, ppMarca);
    // PosicaoCarneMagra is read from equip_clas_inicio_pcm 12.
    EXPECT_EQ(r.PosicaoCarneMagra, 12);
    // usa_spool_impressao_etiqueta 1 becomes true; terminal_sem_porta_serial 0 stays 0.
    EXPECT_TRUE(r.UsaSpoolImpressaoEtiqueta);
    EXPECT_EQ(r.TerminalSemPortaSerial, 0);
    EXPECT_EQ(r.utilizaRFID, 1);
    EXPECT_EQ(r.trocarProdBalancaZerada, 1);
    // terminal_dif 3 is kept as a number, not a flag.
    EXPECT_EQ(r.terminalDIF, 3);
    EXPECT_EQ(r.portaImpressora1, QStringLiteral("LPT1"));
    EXPECT_EQ(r.portaImpressora2, QStringLiteral("Servidor\\Zebra")) << "texts keep their case";
}

// Passing an item id selects that item whether or not it is the default, but only among the items
// of the named station.
TEST_F(ParametrosEstacao, AChosenItemAndTheStationsFallbacks)
{
    // The network item leaves nearly everything to the station and has no scale type.
    const TParametrizacaoPeriferico rede = CarregaParametrosPeriferico(1, QStringLiteral("DESOSSA01"), 12);
    // Item 12 is the network item: comunicacao 'I', with address and port.
    ASSERT_TRUE(rede.Parametrizado);
    EXPECT_EQ(rede.balancaComunicacao, QStringLiteral("I"));
    EXPECT_EQ(rede.balancaIP, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(rede.balancaIpPorta, 4001);
    // Item 12's id_balanca is null, so no scale-type row is joined and the routine falls back to
    // "G".
    EXPECT_EQ(rede.TipoRotinaBalanca, QStringLiteral("G")) << "no scale type";
    EXPECT_EQ(rede.Balanca, QStringLiteral("BANCADA")) << "the station's model, upper case";
    // The item's porta is null, so the station's 'com9' is used, upper-cased.
    EXPECT_EQ(rede.PortaComunicacao, QStringLiteral("COM9"));
    EXPECT_EQ(rede.BitsSegundos, 4800);
    EXPECT_EQ(rede.BitsDados, 7);
    // The station's bits_parada 2 is used, as are its 'par' parity and 'software' flow control.
    EXPECT_DOUBLE_EQ(rede.BitsParada, 2);
    EXPECT_EQ(rede.Paridade, ppPar);
    EXPECT_EQ(rede.ControleFluxo, cfSoftware);
    EXPECT_EQ(rede.CaracterEstab, QStringLiteral("S")) << "\"ST\" keeps its first character";
    EXPECT_EQ(rede.CaracterInicio, 2);
    EXPECT_EQ(rede.CaracterFim, 3);
    // TempoEspera comes from the station's sleep 20, since the item's sleep is null.
    EXPECT_EQ(rede.TempoEspera, 20);
    EXPECT_EQ(rede.UtilizaEstabilizacaoBalanca, 0);
    EXPECT_DOUBLE_EQ(rede.VariacaoVerificacaoPeso, 0) << "0.4 read as 0";
    // The item's armazena_buffer is null, so the station's 1 applies.
    EXPECT_TRUE(rede.ArmazenaBuffer);
    EXPECT_EQ(rede.TamanhoBuffer, 0) << "a null buffer size";
    // Item 12 stores forma_envio_peso 2 itself, and with no scale type it stands.
    EXPECT_EQ(rede.FormaEnvioPeso, 2);
    // A null comando_leitura_balanca reads as 0.
    EXPECT_EQ(rede.ComandoLeituraPrix, 0);
    EXPECT_DOUBLE_EQ(rede.id_parametro_balanca_item.toDouble(), 12);

    // A fixed model; a stored device path is kept as it is.
    const TParametrizacaoPeriferico toledo = CarregaParametrosPeriferico(1, QStringLiteral("DESOSSA01"), 13);
    // Item 13 joins scale type 2, whose rotina 'F' and model come through.
    EXPECT_EQ(toledo.TipoRotinaBalanca, QStringLiteral("F"));
    EXPECT_EQ(toledo.Balanca, QStringLiteral("TOLEDO"));
    EXPECT_EQ(toledo.PortaComunicacao, QStringLiteral("/dev/serial/by-id/usb-Balanca"));

    // Empty texts of the item and its scale type are no values: the station's and the generic
    // routine stand.
    const TParametrizacaoPeriferico vazia = CarregaParametrosPeriferico(1, QStringLiteral("DESOSSA01"), 14);
    // Item 14 stores '' for port, stability character, parity and flow control; each falls back to
    // the station's 'com9', 'ST', 'par' and 'software'.
    EXPECT_EQ(vazia.PortaComunicacao, QStringLiteral("COM9"));
    EXPECT_EQ(vazia.CaracterEstab, QStringLiteral("S"));
    EXPECT_EQ(vazia.Paridade, ppPar);
    EXPECT_EQ(vazia.ControleFluxo, cfSoftware);
    // Scale type 4 stores '' for rotina and model, giving the same result as item 12, which has no
    // scale type at all.
    EXPECT_EQ(vazia.TipoRotinaBalanca, QStringLiteral("G"));
    EXPECT_EQ(vazia.Balanca, QStringLiteral("BANCADA"));

    // An item of another station, or one that does not exist: no row.
    EXPECT_FALSE(CarregaParametrosPeriferico(1, QStringLiteral("DESOSSA01"), 31).Parametrizado);
    // Item 99 does not exist; an unknown id gives no row rather than the default item.
    EXPECT_FALSE(CarregaParametrosPeriferico(1, QStringLiteral("DESOSSA01"), 99).Parametrizado);
}

// Covers which row a name yields: a station without items, one with only non-default items, one
// with two default items, and names that match nothing.
TEST_F(ParametrosEstacao, WhichRowTheStationNameAndItsItemsGive)
{
    // No items: the station row alone, with its own values.
    const TParametrizacaoPeriferico so = CarregaParametrosPeriferico(1, QStringLiteral("BALANCA02"));
    ASSERT_TRUE(so.Parametrizado);
    EXPECT_EQ(so.PortaComunicacao, QStringLiteral("COM1"));
    EXPECT_DOUBLE_EQ(so.BitsParada, 0) << "null stop bits: the port then takes two";
    EXPECT_EQ(so.Paridade, ppNenhum);
    EXPECT_EQ(so.ControleFluxo, cfNenhum) << "a null flow control";
    EXPECT_EQ(so.TipoRotinaBalanca, QStringLiteral("G"));
    // Without a scale type, Balanca comes from the station's own balanca column 'GENERICA', and
    // the routine falls back to "G".
    EXPECT_EQ(so.Balanca, QStringLiteral("GENERICA"));
    EXPECT_EQ(so.TipoLeitor, QStringLiteral("L"));
    EXPECT_EQ(so.TerminalSemPortaSerial, 1);
    // With no item joined, the item-only text is empty and the item id is 0, while the station id
    // is 2.
    EXPECT_EQ(so.balancaComunicacao, QString());
    EXPECT_DOUBLE_EQ(so.id_parametro_balanca_item.toDouble(), 0);
    EXPECT_DOUBLE_EQ(so.id_parametro_balanca.toDouble(), 2);

    // Only non-default items: no row at all for the default scale.
    EXPECT_FALSE(CarregaParametrosPeriferico(1, QStringLiteral("SO_EXTRAS")).Parametrizado);
    // The non-default item 31 is still found when it is named explicitly.
    EXPECT_TRUE(CarregaParametrosPeriferico(1, QStringLiteral("SO_EXTRAS"), 31).Parametrizado);

    // Two default items: the first (lower id).
    EXPECT_EQ(CarregaParametrosPeriferico(1, QStringLiteral("dois_padroes")).PortaComunicacao, QStringLiteral("COM41"));

    // The name compares exactly: a lower-case name or another company finds nothing.
    const TParametrizacaoPeriferico nada = CarregaParametrosPeriferico(1, QStringLiteral("desossa01"));
    // When no row matches, Parametrizado is false.
    EXPECT_FALSE(nada.Parametrizado);
    // A record that found nothing still carries UtilizaEstabilizacaoBalanca 1 and an empty port.
    EXPECT_EQ(nada.UtilizaEstabilizacaoBalanca, 1);
    EXPECT_TRUE(nada.PortaComunicacao.isEmpty());
    // The station is stored as 'dois_padroes', so the upper-case name misses too: neither side is
    // case-folded.
    EXPECT_FALSE(CarregaParametrosPeriferico(1, QStringLiteral("DOIS_PADROES")).Parametrizado);
    // DESOSSA01 exists only under company 1.
    EXPECT_FALSE(CarregaParametrosPeriferico(2, QStringLiteral("DESOSSA01")).Parametrizado);
}

// GravaPortaBalanca writes through the server routine to the item named by the record and is read
// back both from the table and by a fresh load.
TEST_F(ParametrosEstacao, ThePortIsStoredThroughTheServerRoutine)
{
    // r carries item 11's id, which tells GravaPortaBalanca which item to update.
    TParametrizacaoPeriferico r = CarregaParametrosPeriferico(1, QStringLiteral("DESOSSA01"));
    GravaPortaBalanca(r, QStringLiteral("COM7"));
    EXPECT_EQ(portaDoItem(11), QStringLiteral("COM7"));
    // A fresh load returns the new port, because the item's value takes precedence over the
    // station's.
    EXPECT_EQ(CarregaParametrosPeriferico(1, QStringLiteral("DESOSSA01")).PortaComunicacao, QStringLiteral("COM7"));
    // A name of only spaces leaves the stored port untouched.
    GravaPortaBalanca(r, QStringLiteral("   "));
    EXPECT_EQ(portaDoItem(11), QStringLiteral("COM7")) << "a blank name stores nothing";
}

// Item 11 names COM3 with detection on, but the simulated scale answers on COM7 and, later, on
// COM12.
TEST_F(ParametrosEstacao, DetectionStoresANumberedPortThatAnswersOnlyWhenItDiffers)
{
    // The temporary folder holds the pseudo-terminal links and the port map.
    QTemporaryDir dir;
    // Collects the warnings raised during the test; the first detection must raise none.
    linhas::AvisosRegistrados avisos;
    // Each pair is a pseudo-terminal with two ends: a() is mapped to a COM name for the code under
    // test, and b() is where a simulator writes.
    linhas::ParSocat com3(dir.path(), QStringLiteral("com3"));
    linhas::ParSocat com7(dir.path(), QStringLiteral("com7"));
    linhas::ParSocat com12(dir.path(), QStringLiteral("com12"));
    ASSERT_TRUE(com3.pronto() && com7.pronto() && com12.pronto());
    // The map makes CaminhoPorta resolve COM3, COM7 and COM12 to the pseudo-terminal ends while it
    // is in scope.
    linhas::MapaDeTeste mapa(dir.path(), {{QStringLiteral("COM3"), com3.a()},
                                          {QStringLiteral("COM7"), com7.a()},
                                          {QStringLiteral("COM12"), com12.a()}});
    // The scale hangs on port 7 while the item names port 3.
    auto balanca = std::make_unique<linhas::Simulador>(
        QStringLiteral(KORVA_SCALE_SIM),
        QStringList{QStringLiteral("--dispositivo"), com7.b(), QStringLiteral("--taxa"), QStringLiteral("50")});
    // The simulator is held in a unique_ptr so the test can stop it partway through.
    ASSERT_TRUE(balanca->pronto());

    // r is loaded from the database, so the port it names and the item id that detection writes to
    // are item 11's.
    TParametrizacaoPeriferico r = CarregaParametrosPeriferico(1, QStringLiteral("DESOSSA01"));
    ASSERT_EQ(r.PortaComunicacao, QStringLiteral("COM3"));
    ASSERT_EQ(r.detectar_porta_serial, 1);
    QSerialPort porta;
    // COM3 exists and opens, but nothing answers on it.
    ASSERT_TRUE(AbrePorta(&porta, r));
    // Detection finds no answer on COM3, moves the port object to COM7, leaves it open there and
    // stores COM7 for item 11 because that differs from r's COM3.
    DetectaPortaBalanca(r, &porta);
    EXPECT_TRUE(porta.isOpen());
    EXPECT_EQ(NomePorta(&porta), QStringLiteral("COM7"));
    EXPECT_EQ(portaDoItem(11), QStringLiteral("COM7"));
    EXPECT_TRUE(avisos.lista.empty());

    // The record already names the port that answers, though the port object was elsewhere:
    // nothing is stored.
    database->executeScript("select pkg_parametro_balanca_item.setar_porta_serial_balanca(11, 'COM7')");
    r = CarregaParametrosPeriferico(1, QStringLiteral("DESOSSA01"));
    database->executeScript("select pkg_parametro_balanca_item.setar_porta_serial_balanca(11, 'COM9')");
    // The port object is renamed to the silent COM3; detection probes and finds the scale on COM7,
    // the port r already names, so nothing is written and COM9 stays, which shows the comparison
    // is against r, not the database or the port object.
    DefineNomePorta(&porta, QStringLiteral("COM3"));
    DetectaPortaBalanca(r, &porta);
    EXPECT_EQ(NomePorta(&porta), QStringLiteral("COM7"));
    EXPECT_EQ(portaDoItem(11), QStringLiteral("COM9"));

    // Port 12, found among the numbered ports.
    FechaPorta(&porta);
    // The first scale stops, and the second one writes on COM12's far end.
    balanca.reset();
    linhas::Simulador outra(QStringLiteral(KORVA_SCALE_SIM),
                            {QStringLiteral("--dispositivo"), com12.b(), QStringLiteral("--taxa"), QStringLiteral("50")});
    ASSERT_TRUE(outra.pronto());
    // what port 7 still holds from the first scale is read by this first try: drain it
    while (!TestaPortaBalanca(&porta, QStringLiteral("COM7")).isEmpty()) {
    }
    // Both r and the port object name COM7, now silent, so detection has to look through the
    // numbered ports and finds COM12.
    r.PortaComunicacao = QStringLiteral("COM7");
    DefineNomePorta(&porta, QStringLiteral("COM7"));
    DetectaPortaBalanca(r, &porta);
    EXPECT_EQ(NomePorta(&porta), QStringLiteral("COM12"));
    EXPECT_TRUE(porta.isOpen());
    // COM12 differs from r's COM7, so it is stored for item 11.
    EXPECT_EQ(portaDoItem(11), QStringLiteral("COM12"));
}
