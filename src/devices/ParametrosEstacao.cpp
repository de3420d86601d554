/*
 * Loads a station's peripheral parameters from the database into a TParametrizacaoPeriferico, and
 * writes back a scale port. CarregaParametrosPeriferico chooses one of two queries that share one
 * column list, binds station, company and item, and copies the first row field by field through
 * Linha. Linha reads a column by name and converts it (upper case, first character, integer, enum,
 * character code). GravaPortaBalanca calls a database routine that stores a port for the loaded
 * record's item. With no matching row, the returned record keeps its declared defaults and
 * Parametrizado stays false.
 */
#include "ParametrosEstacao.h"

#include "db/Query.h"
#include "db/Sql.h"

#include <cmath>

namespace devices {

namespace {

// The columns and tables of the station's parameters: the station row with its scale items
// outer-joined, each item with its scale type outer-joined; an item's value wins over the
// station's. An empty text is no value (the suite's data never told '' from NULL), so it does not
// hide the station's value or the generic routine.
#define ROTINAS_BALANCA_COLUNAS                                                                    \
    "SELECT /*ROTINASBALANCA*/",                                                                   \
        "       COALESCE(PBI.ARMAZENA_BUFFER, P.ARMAZENA_BUFFER) ARMAZENA_BUFFER,",                \
        "       COALESCE(PBI.BITS_DADOS, P.BITS_DADOS) BITS_DADOS,",                               \
        "       COALESCE(PBI.BITS_PARADA, P.BITS_PARADA) BITS_PARADA,",                            \
        "       COALESCE(PBI.BITS_SEGUNDOS, P.BITS_SEGUNDOS) BITS_SEGUNDOS,",                      \
        "       COALESCE(NULLIF(PBI.CARACTER_ESTAB, ''), P.CARACTER_ESTAB) CARACTER_ESTAB,",                   \
        "       COALESCE(NULLIF(PBI.CARACTER_ZERADA, ''), P.CARACTER_ZERADA) CARACTER_ZERADA,",                \
        "       COALESCE(PBI.CASAS_DECIMAIS_ARREDONDA_PESO, P.CASAS_DECIMAIS_ARREDONDA_PESO) CASAS_DECIMAIS_ARREDONDA_PESO,", \
        "       COALESCE(NULLIF(PBI.CONTROLE_FLUXO, ''), P.CONTROLE_FLUXO) CONTROLE_FLUXO,",                   \
        "       COALESCE(PBI.FIM_STRING, P.FIM_STRING) FIM_STRING,",                               \
        "       COALESCE(PBI.INICIO_STRING, P.INICIO_STRING) INICIO_STRING,",                      \
        "       COALESCE(PBI.INTERVALO_PESO, P.INTERVALO_PESO) INTERVALO_PESO,",                   \
        "       COALESCE(NULLIF(PBI.MASCARA_STRING_PESO, ''), P.MASCARA_STRING_PESO) MASCARA_STRING_PESO,",    \
        "       COALESCE(PBI.NUMERO_DECIMAIS, P.NUMERO_DECIMAIS) NUMERO_DECIMAIS,",                \
        "       COALESCE(NULLIF(PBI.PARIDADE, ''), P.PARIDADE) PARIDADE,",                                     \
        "       COALESCE(NULLIF(PBI.PORTA, ''), P.PORTA) PORTA,",                                              \
        "       COALESCE(PBI.POSICOES_ESTAB, P.POSICOES_ESTAB) POSICOES_ESTAB,",                   \
        "       COALESCE(PBI.POSICOES_PESO, P.POSICOES_PESO) POSICOES_PESO,",                      \
        "       COALESCE(PBI.QUANTIDADE_VERIFICACAO_PESO, P.QUANTIDADE_VERIFICACAO_PESO) QUANTIDADE_VERIFICACAO_PESO,", \
        "       COALESCE(PBI.SLEEP, P.SLEEP) SLEEP,",                                              \
        "       COALESCE(PBI.TEMPO_SEM_SINAL, P.TEMPO_SEM_SINAL, 1000) TEMPO_SEM_SINAL,",          \
        "       COALESCE(P.PESO_MAXIMO_MANUAL, 1000) PESO_MAXIMO_MANUAL,",                         \
        "       COALESCE(PBI.TAMANHO_STRING, P.TAMANHO_STRING) TAMANHO_STRING,",                   \
        "       COALESCE(PBI.UTILIZA_ESTABILIZACAO_BALANCA, P.UTILIZA_ESTABILIZACAO_BALANCA) UTILIZA_ESTABILIZACAO_BALANCA,", \
        "       COALESCE(PBI.VARIACAO_VERIFICACAO_PESO, P.VARIACAO_VERIFICACAO_PESO) VARIACAO_VERIFICACAO_PESO,", \
        "       COALESCE(NULLIF(B.NOME_MODELO_BALANCA, ''), P.BALANCA) NOME_MODELO_BALANCA,",                  \
        "       COALESCE(NULLIF(B.ROTINA, ''), 'G') ROTINA,",                                                  \
        "       P.UTILIZA_ESTABILIZACAO_BALANCAO, P.PORTA_LEITOR, P.TIPO_LEITOR, P.STRING_INICIO_LEITOR,", \
        "       P.STRING_FIM_LEITOR, P.BITS_SEGUNDOS_LEITOR, P.BITS_DADOS_LEITOR, P.BITS_PARADA_LEITOR,", \
        "       P.USA_SPOOL_IMPRESSAO_ETIQUETA, P.TERMINAL_SEM_PORTA_SERIAL, P.PARIDADE_LEITOR,",  \
        "       P.CONTROLE_FLUXO_LEITOR, P.TAMANHO_STRING_LEITOR_PH, P.NUMERO_DECIMAIS_MEDICAO_PH,", \
        "       P.POSICAO_INICIO_MEDICAO_PH, P.TAMANHO_MEDICAO_PH, P.STRING_FIM_LEITOR_PH,",       \
        "       P.STRING_INICIO_LEITOR_PH, P.CONTROLE_FLUXO_LEITOR_PH, P.BITS_PARADA_LEITOR_PH,",  \
        "       P.PARIDADE_LEITOR_PH, P.BITS_DADOS_LEITOR_PH, P.BITS_SEGUNDOS_LEITOR_PH,",         \
        "       P.PORTA_LEITOR_PH, P.TIPO_LEITOR_PH, P.UTILIZA_RFID, P.UTILIZA_LEITOR_PH,",        \
        "       P.EQUIP_CLAS_CONFIRMACAO_AUTO, P.EQUIP_CLAS_CARC_INI_STR, P.EQUIP_CLAS_CARC_FIM_STR,", \
        "       P.EQUIP_CLAS_UTILIZA, P.EQUIP_CLAS_PORTA, P.EQUIP_CLAS_BITS_SEGUNDOS,",           \
        "       P.EQUIP_CLAS_BITS_DADOS, P.EQUIP_CLAS_PARIDADE, P.EQUIP_CLAS_BITS_PARADA,",        \
        "       P.EQUIP_CLAS_CONTROLE_FLUXO, P.EQUIP_CLAS_INICIO_TOUCINHO, P.EQUIP_CLAS_TAMANHO_TOUCINHO,", \
        "       P.EQUIP_CLAS_INICIO_LOMBO, P.EQUIP_CLAS_TAMANHO_LOMBO, P.EQUIP_CLAS_INICIO_PCM,",  \
        "       P.EQUIP_CLAS_TAMANHO_PCM,",                                                        \
        "       PBI.COMANDO_LEITURA_BALANCA, PBI.PROTOCOLO_CAPTURA_PESO, P.TROCAR_PROD_BALANCA_ZERADA,", \
        "       PBI.COMUNICACAO, PBI.id_parametro_balanca_item, PBI.detectar_porta_serial, PBI.IP, PBI.IP_PORTA,", \
        "       P.PORTA_IMPRESSORA_1, P.PORTA_IMPRESSORA_2, P.TERMINAL_DIF,",                      \
        "       PBI.ID_PARAMETRO_BALANCA_ITEM, COALESCE(PBI.TAMANHO_BUFFER, 0) TAMANHO_BUFFER,",   \
        "       P.ENVIAR_FEEDBACK_LEITOR_SERIAL, P.TIPO_LEITOR_2, P.PORTA_LEITOR_2, P.BITS_SEGUNDOS_LEITOR_2,", \
        "       P.BITS_DADOS_LEITOR_2, P.PARIDADE_LEITOR_2, P.BITS_PARADA_LEITOR_2, P.CONTROLE_FLUXO_LEITOR_2,", \
        "       P.TAMANHO_STRING_LEITOR_2, P.STRING_INICIO_LEITOR_2, P.STRING_FIM_LEITOR_2,",      \
        "       P.ENV_FEEDBACK_LEITOR_SERIAL_2, P.ATIVA_LEITOR_2, P.ID_PARAMETRO_BALANCA,",        \
        "       COALESCE(PBI.FORMA_ENVIO_PESO, B.FORMA_ENVIO_PESO) FORMA_ENVIO_PESO,",             \
        "       COALESCE(PBI.POSICAO_INICIO_SEQ_PESAGEM, B.POSICAO_INICIO_SEQ_PESAGEM) POSICAO_INICIO_SEQ_PESAGEM,", \
        "       COALESCE(PBI.TAMANHO_SEQ_PESAGEM, B.TAMANHO_SEQ_PESAGEM) TAMANHO_SEQ_PESAGEM",     \
        "  FROM KORVA_PCP.PARAMETRO_BALANCA P",                                                    \
        "  LEFT JOIN KORVA_PCP.PARAMETRO_BALANCA_ITEM PBI ON P.ID_PARAMETRO_BALANCA = PBI.ID_PARAMETRO_BALANCA", \
        "  LEFT JOIN KORVA_PCP.BALANCA B ON PBI.ID_BALANCA = B.ID_BALANCA",                        \
        " WHERE P.ESTACAO = :NOME_ESTACAO",                                                        \
        "   AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA"

// A chosen scale item.
static const db::Sql RotinasBalancaItem{"devices.CarregaParametrosPeriferico.item", {
    ROTINAS_BALANCA_COLUNAS,
    "   AND PBI.ID_PARAMETRO_BALANCA_ITEM = :ITEM_BALANCA",
    " ORDER BY PBI.ID_PARAMETRO_BALANCA_ITEM"}};

// The station's default scale item, or the station row alone when it has no items. Two default
// items: the lower id is taken.
static const db::Sql RotinasBalancaPadrao{"devices.CarregaParametrosPeriferico.padrao", {
    ROTINAS_BALANCA_COLUNAS,
    "   AND COALESCE(PBI.PADRAO, 1) = 1",
    "   AND CAST(:ITEM_BALANCA AS integer) = CAST(:ITEM_BALANCA AS integer)",
    " ORDER BY PBI.ID_PARAMETRO_BALANCA_ITEM"}};

#undef ROTINAS_BALANCA_COLUNAS

// The routine is called inside a SELECT, so it runs through Query::Open like the loading queries.
// Only its name and its two named parameters are used here.
static const db::Sql SetarPortaSerialBalanca{"devices.GravaPortaBalanca", {
    " select /*ROTINASBALANCA*/",
    "   pkg_parametro_balanca_item.setar_porta_serial_balanca(:p_id_parametro_balanca_item, ",
    "                                                         :p_porta) "}};

// A thin reader over the current row of an open query. It keeps a reference to q, so it must not
// outlive q, and each call reads whatever row q is on at that moment.
class Linha {
public:
    explicit Linha(db::Query& q) : q_(q) {}

    QString texto(const char* coluna) { return q_.FieldByName(QLatin1String(coluna)).AsString(); }
    QString maiusculo(const char* coluna) { return texto(coluna).toUpper(); }
    // Port names in upper case as the suite stores them; a device path stays as it is.
    QString porta(const char* coluna)
    {
        const QString p = texto(coluna);
        return p.contains(u'/') ? p : p.toUpper();
    }
    // Keeps at most the first character: "ST" gives "S", and "" stays "".
    QString primeiro(const char* coluna) { return texto(coluna).left(1); }
    int inteiro(const char* coluna) { return int(q_.FieldByName(QLatin1String(coluna)).AsInteger()); }
    double real(const char* coluna) { return q_.FieldByName(QLatin1String(coluna)).AsFloat(); }
    // Only exactly 1 counts as true; 2 or -1 give false.
    bool um(const char* coluna) { return inteiro(coluna) == 1; }
    TParidadePeriferico paridade(const char* coluna) { return ParidadePorNome(texto(coluna)); }
    TControleFluxo fluxo(const char* coluna) { return ControleFluxoPorNome(texto(coluna)); }
    QVariant numero(const char* coluna) { return QVariant(real(coluna)); }
    // A character code stored as a number, or the character itself.
    int codigo(const char* coluna)
    {
        const QString t = texto(coluna).trimmed();
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (ok && std::isfinite(d))
            return int(std::nearbyint(d));
        return t.isEmpty() ? 0 : int(t.at(0).unicode());
    }

private:
    db::Query& q_;
};

} // namespace

// When item is 0, the station's default item is loaded; any other value loads that exact item.
// ITEM_BALANCA is bound for both queries, which is why the default query compares the parameter
// with itself, an always-true test that still uses it.
TParametrizacaoPeriferico CarregaParametrosPeriferico(int empresa, const QString& estacao, int item,
                                                      db::Database& db)
{
    TParametrizacaoPeriferico r;
    db::Query q(db);
    q.setSQL(item != 0 ? RotinasBalancaItem : RotinasBalancaPadrao);
    q.ParamByName(QStringLiteral("NOME_ESTACAO")).setString(estacao);
    q.ParamByName(QStringLiteral("CODIGO_EMPRESA")).setInteger(empresa);
    q.ParamByName(QStringLiteral("ITEM_BALANCA")).setInteger(item);
    q.Open();
    // An empty result returns the record untouched: Parametrizado false, TempoSemSinal 1000,
    // PesoMaximoManual 1000, and the other defaults as declared.
    if (q.IsEmpty())
        return r;
    q.First();
    // Linha is used only after First, so every field below comes from the first row. The ORDER BY
    // on the item id decides which row that is.
    Linha l(q);

    // From here on every field is overwritten from the row, so the struct defaults no longer
    // apply. The SQL's COALESCE supplies 1000 for TEMPO_SEM_SINAL and PESO_MAXIMO_MANUAL in their
    // place.
    r.Parametrizado = true;
    // Numeric columns fall back from item to station only on NULL. Text columns (port, parity,
    // flow control, marks, mask) also fall back on ''. So an item's 0 overrides the station's
    // number, but an item's empty port does not hide the station's port.
    r.ArmazenaBuffer = l.um("ARMAZENA_BUFFER");
    r.Balanca = l.maiusculo("NOME_MODELO_BALANCA");
    // ROTINA is 'G' when the station has no item, the item has no scale type, or the type's
    // routine is empty. In those cases the generic routine is chosen.
    r.TipoRotinaBalanca = l.maiusculo("ROTINA");
    r.PortaComunicacao = l.porta("PORTA");
    r.TempoEspera = l.inteiro("SLEEP");
    r.TempoSemSinal = l.inteiro("TEMPO_SEM_SINAL");
    // This value comes from the station row only; an item cannot change it.
    r.PesoMaximoManual = l.real("PESO_MAXIMO_MANUAL");
    r.CaracterEstab = l.primeiro("CARACTER_ESTAB");
    r.CaracterOsc = l.primeiro("CARACTER_ZERADA");
    r.MascaraStringPeso = l.texto("MASCARA_STRING_PESO");
    r.UtilizaEstabilizacaoBalanca = l.inteiro("UTILIZA_ESTABILIZACAO_BALANCA");
    r.UtilizaEstabilizacaoBalancao = l.inteiro("UTILIZA_ESTABILIZACAO_BALANCAO");
    // TAMANHO_BUFFER comes from the item or is 0; it never comes from the station row.
    r.TamanhoBuffer = l.inteiro("TAMANHO_BUFFER");
    r.TamanhoString = l.inteiro("TAMANHO_STRING");
    r.NumeroDecimais = l.inteiro("NUMERO_DECIMAIS");
    // The frame start and end are read as plain integers here, unlike COMANDO_LEITURA_BALANCA
    // below, which also accepts the character itself.
    r.CaracterInicio = l.inteiro("INICIO_STRING");
    r.CaracterFim = l.inteiro("FIM_STRING");
    r.PosicoesInicioPeso = l.inteiro("POSICOES_PESO");
    r.PosicoesInicioEstab = l.inteiro("POSICOES_ESTAB");
    r.QuantidadeVerificacaoPeso = l.inteiro("QUANTIDADE_VERIFICACAO_PESO");
    r.VariacaoVerificacaoPeso = l.inteiro("VARIACAO_VERIFICACAO_PESO");
    r.BitsSegundos = l.inteiro("BITS_SEGUNDOS");
    r.BitsDados = l.inteiro("BITS_DADOS");
    r.BitsParada = l.real("BITS_PARADA");
    r.Paridade = l.paridade("PARIDADE");
    r.ControleFluxo = l.fluxo("CONTROLE_FLUXO");
    r.IntervaloPeso = l.inteiro("INTERVALO_PESO");

    // The reader, second reader, pH reader and classifier settings come only from the station row,
    // whichever item is chosen.
    r.PortaComunicacaoLeitor = l.porta("PORTA_LEITOR");
    r.TipoLeitor = l.texto("TIPO_LEITOR");
    r.StringInicioLeitor = l.texto("STRING_INICIO_LEITOR");
    r.StringFimLeitor = l.texto("STRING_FIM_LEITOR");
    r.BitsSegundosLeitor = l.inteiro("BITS_SEGUNDOS_LEITOR");
    r.BitsDadosLeitor = l.inteiro("BITS_DADOS_LEITOR");
    r.BitsParadaLeitor = l.real("BITS_PARADA_LEITOR");
    r.ParidadeLeitor = l.paridade("PARIDADE_LEITOR");
    r.ControleFluxoLeitor = l.fluxo("CONTROLE_FLUXO_LEITOR");
    r.EnviarFeedBackLeitorSerial = l.inteiro("ENVIAR_FEEDBACK_LEITOR_SERIAL");

    // These three come from the item, or else from its scale type. The station row never supplies
    // them.
    r.FormaEnvioPeso = l.inteiro("FORMA_ENVIO_PESO");
    r.PosicaoInicioIndicadorPesagem = l.inteiro("POSICAO_INICIO_SEQ_PESAGEM");
    r.TamanhoIndicadorPesagem = l.inteiro("TAMANHO_SEQ_PESAGEM");

    r.AtivaLeitor2 = l.inteiro("ATIVA_LEITOR_2");
    r.PortaComunicacaoLeitor2 = l.porta("PORTA_LEITOR_2");
    r.TipoLeitor2 = l.texto("TIPO_LEITOR_2");
    r.StringInicioLeitor2 = l.texto("STRING_INICIO_LEITOR_2");
    r.StringFimLeitor2 = l.texto("STRING_FIM_LEITOR_2");
    r.BitsSegundosLeitor2 = l.inteiro("BITS_SEGUNDOS_LEITOR_2");
    r.BitsDadosLeitor2 = l.inteiro("BITS_DADOS_LEITOR_2");
    r.BitsParadaLeitor2 = l.real("BITS_PARADA_LEITOR_2");
    r.ParidadeLeitor2 = l.paridade("PARIDADE_LEITOR_2");
    r.ControleFluxoLeitor2 = l.fluxo("CONTROLE_FLUXO_LEITOR_2");
    r.EnviarFeedBackLeitorSerial2 = l.inteiro("ENV_FEEDBACK_LEITOR_SERIAL_2");

    r.PortaComunicacaoLeitorPH = l.porta("PORTA_LEITOR_PH");
    r.TipoLeitorPH = l.texto("TIPO_LEITOR_PH");
    r.BitsSegundosLeitorPH = l.inteiro("BITS_SEGUNDOS_LEITOR_PH");
    r.BitsDadosLeitorPH = l.inteiro("BITS_DADOS_LEITOR_PH");
    r.BitsParadaLeitorPH = l.real("BITS_PARADA_LEITOR_PH");
    r.ParidadeLeitorPH = l.paridade("PARIDADE_LEITOR_PH");
    r.ControleFluxoLeitorPH = l.fluxo("CONTROLE_FLUXO_LEITOR_PH");
    r.TerminalPossuiLeitorPH = l.inteiro("UTILIZA_LEITOR_PH");
    r.StringInicioLeitorPH = l.texto("STRING_INICIO_LEITOR_PH");
    r.StringFimLeitorPH = l.texto("STRING_FIM_LEITOR_PH");
    r.TamanhoMedicaoPH = l.inteiro("TAMANHO_MEDICAO_PH");
    r.PosicaoInicioMedicaoPH = l.inteiro("POSICAO_INICIO_MEDICAO_PH");
    r.NumeroDecimaisMedicaoPH = l.inteiro("NUMERO_DECIMAIS_MEDICAO_PH");

    r.UsaSpoolImpressaoEtiqueta = l.um("USA_SPOOL_IMPRESSAO_ETIQUETA");
    r.TerminalSemPortaSerial = l.inteiro("TERMINAL_SEM_PORTA_SERIAL");
    r.utilizaRFID = l.inteiro("UTILIZA_RFID");

    r.EquipClasConfirmacaoAuto = l.um("EQUIP_CLAS_CONFIRMACAO_AUTO");
    r.EquipClasCarcIniStr = l.texto("EQUIP_CLAS_CARC_INI_STR");
    r.EquipClasCarcFimStr = l.texto("EQUIP_CLAS_CARC_FIM_STR");
    r.EquipClasPortaComunicacao = l.porta("EQUIP_CLAS_PORTA");
    r.EquipClasBitsSegundos = l.inteiro("EQUIP_CLAS_BITS_SEGUNDOS");
    r.EquipClasBitsDados = l.inteiro("EQUIP_CLAS_BITS_DADOS");
    r.EquipClasBitsParada = l.inteiro("EQUIP_CLAS_BITS_PARADA");
    r.EquipClasParidade = l.paridade("EQUIP_CLAS_PARIDADE");
    r.EquipClasControleFluxo = l.fluxo("EQUIP_CLAS_CONTROLE_FLUXO");
    r.PosicaoInicialToucinho = l.inteiro("EQUIP_CLAS_INICIO_TOUCINHO");
    r.TamanhoToucinho = l.inteiro("EQUIP_CLAS_TAMANHO_TOUCINHO");
    r.PosicaoInicialLombo = l.inteiro("EQUIP_CLAS_INICIO_LOMBO");
    r.TamanhoLombo = l.inteiro("EQUIP_CLAS_TAMANHO_LOMBO");
    r.PosicaoCarneMagra = l.inteiro("EQUIP_CLAS_INICIO_PCM");
    r.TamanhoCarneMagra = l.inteiro("EQUIP_CLAS_TAMANHO_PCM");

    // The read command may be stored either as a number or as the character itself; codigo turns
    // both into a character code.
    r.ComandoLeituraPrix = l.codigo("COMANDO_LEITURA_BALANCA");
    r.protocoloBalancaPrix = l.inteiro("PROTOCOLO_CAPTURA_PESO");
    r.trocarProdBalancaZerada = l.inteiro("TROCAR_PROD_BALANCA_ZERADA");
    r.protocoloCapturaPeso = l.inteiro("PROTOCOLO_CAPTURA_PESO");
    r.portaImpressora1 = l.texto("PORTA_IMPRESSORA_1");
    r.portaImpressora2 = l.texto("PORTA_IMPRESSORA_2");
    // COMUNICACAO, IP and IP_PORTA exist only on the item. For a station with no items, the LEFT
    // JOIN leaves them and the item id null, so they hold whatever db::Query gives for a null.
    r.balancaComunicacao = l.texto("COMUNICACAO");
    r.balancaIP = l.texto("IP");
    r.balancaIpPorta = l.inteiro("IP_PORTA");
    r.terminalDIF = l.inteiro("TERMINAL_DIF");
    r.detectar_porta_serial = l.inteiro("DETECTAR_PORTA_SERIAL");
    r.id_parametro_balanca_item = l.numero("ID_PARAMETRO_BALANCA_ITEM");
    r.id_parametro_balanca = l.numero("ID_PARAMETRO_BALANCA");
    return r;
}

// A blank or whitespace-only name writes nothing. Otherwise the name is passed exactly as given,
// not trimmed or upper-cased, together with the record's item id converted from its QVariant to a
// double.
void GravaPortaBalanca(const TParametrizacaoPeriferico& registro, const QString& nome, db::Database& db)
{
    if (nome.trimmed().isEmpty())
        return;
    db::Query q(db);
    q.setSQL(SetarPortaSerialBalanca);
    q.ParamByName(QStringLiteral("p_id_parametro_balanca_item")).setFloat(registro.id_parametro_balanca_item.toDouble());
    q.ParamByName(QStringLiteral("p_porta")).setString(nome);
    // Open runs the SELECT that calls the routine; no result is read from it.
    q.Open();
}

} // namespace devices
