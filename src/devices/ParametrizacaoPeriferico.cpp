/*
 * Converts parity and flow-control values to and from their stored names, and gives each field of
 * TParametrizacaoPeriferico a setter and getter keyed by name. Small parsers (leInteiro, leReal,
 * leLogico, leEnum) turn text into each field type. The factories wrap a pointer to member in two
 * lambdas, CamposParametrizacao builds the table once, and CampoPorNome searches it. A setter that
 * cannot parse its text returns false and leaves the field as it was.
 */
#include "ParametrizacaoPeriferico.h"

#include <cmath>

namespace devices {

namespace {

// Both enum lookups go through this, so "ímpar", "Ímpar" and "ÍMPAR" compare equal.
QString maiusculas(const QString& nome)
{
    // Composed form first, so that a decomposed "I" + acute compares as "Í".
    return nome.normalized(QString::NormalizationForm_C).toUpper();
}

} // namespace

TParidadePeriferico ParidadePorNome(const QString& nome)
{
    const QString n = maiusculas(nome);
    if (n == QStringLiteral("NENHUM"))
        return ppNenhum;
    if (n == QStringLiteral("PAR"))
        return ppPar;
    if (n == QStringLiteral("ÍMPAR"))
        return ppImpar;
    if (n == QStringLiteral("MARCA"))
        return ppMarca;
    return ppEspaco;
}

TControleFluxo ControleFluxoPorNome(const QString& nome)
{
    const QString n = maiusculas(nome);
    if (n == QStringLiteral("HARDWARE"))
        return cfHardware;
    if (n == QStringLiteral("SOFTWARE"))
        return cfSoftware;
    return cfNenhum;
}

// ppEspaco breaks out to the shared return, which also catches any out-of-range value cast into
// the enum; NomeControleFluxo does the same with cfNenhum. Each name read back by ParidadePorNome
// gives the same value, "ESPAÇO" included, since it matches none of the other names.
QString NomeParidade(TParidadePeriferico p)
{
    switch (p) {
    case ppNenhum: return QStringLiteral("NENHUM");
    case ppPar: return QStringLiteral("PAR");
    case ppImpar: return QStringLiteral("ÍMPAR");
    case ppMarca: return QStringLiteral("MARCA");
    case ppEspaco: break;
    }
    return QStringLiteral("ESPAÇO");
}

QString NomeControleFluxo(TControleFluxo c)
{
    switch (c) {
    case cfNenhum: break;
    case cfHardware: return QStringLiteral("HARDWARE");
    case cfSoftware: return QStringLiteral("SOFTWARE");
    }
    return QStringLiteral("NENHUM");
}

// Only ASCII '0'..'9' are kept, not other Unicode digits: "COM-12a" gives "12", and text with no
// digits gives "".
QString SomenteDigitos(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto)
        if (c.unicode() >= u'0' && c.unicode() <= u'9')
            r.append(c);
    return r;
}

namespace {

using P = TParametrizacaoPeriferico;

// An exact integer is tried first, then a decimal, which is rounded by nearbyint in the current
// rounding mode. For example, "12" gives 12, "2.6" gives 3 and "1e3" gives 1000. Magnitudes of
// 2147483647 or more are refused before the cast, so the cast cannot overflow. The decimal step
// reads '.' only, so "2,6" fails here and leaves out unchanged.
bool leInteiro(const QString& v, int& out)
{
    bool ok = false;
    const QString t = v.trimmed();
    const int n = t.toInt(&ok);
    if (ok) {
        out = n;
        return true;
    }
    const double d = t.toDouble(&ok);
    if (ok && std::isfinite(d) && std::fabs(d) < 2147483647.0) {
        out = int(std::nearbyint(d));
        return true;
    }
    return false;
}

// A comma is read as the decimal point, so "1,5" gives 1.5, while "1.234,5" becomes "1.234.5" and
// fails. A non-finite result is refused and leaves out untouched.
bool leReal(const QString& v, double& out)
{
    bool ok = false;
    const double d = v.trimmed().replace(u',', u'.').toDouble(&ok);
    if (ok && std::isfinite(d))
        out = d;
    return ok && std::isfinite(d);
}

// Matching is done after trimming and lowering the case, so "SIM", " True " and "Não" are
// accepted. Any other text, "2" or "" included, returns false.
bool leLogico(const QString& v, bool& out)
{
    const QString t = v.trimmed().toLower();
    if (t == QStringLiteral("1") || t == QStringLiteral("true") || t == QStringLiteral("sim")) {
        out = true;
        return true;
    }
    if (t == QStringLiteral("0") || t == QStringLiteral("false") || t == QStringLiteral("nao")
        || t == QStringLiteral("não")) {
        out = false;
        return true;
    }
    return false;
}

// A number from 0 to maximo is taken as the enum's position: for parity 0..4, so "2" (or "2.4")
// gives ppImpar, and 5 or -1 fail. Text that is not a number never fails here. It goes through the
// name lookup and its fallback, so "xyz" sets ppEspaco for parity and cfNenhum for flow control.
template <typename E>
bool leEnum(const QString& v, E& out, int maximo, E (*porNome)(const QString&))
{
    int n = 0;
    if (leInteiro(v, n)) {
        if (n < 0 || n > maximo)
            return false;
        out = E(n);
        return true;
    }
    out = porNome(v);
    return true;
}

// Each factory captures the member pointer by value in both lambdas, so one table entry reads and
// writes the same field of whichever record it is given. Text is stored exactly as given,
// untrimmed, and the setter never fails.
CampoParametrizacao texto(const char* nome, QString P::*m)
{
    return {nome, [m](P& p, const QString& v) { p.*m = v; return true; },
            [m](const P& p) { return p.*m; }};
}

CampoParametrizacao inteiro(const char* nome, int P::*m)
{
    return {nome, [m](P& p, const QString& v) { return leInteiro(v, p.*m); },
            [m](const P& p) { return QString::number(p.*m); }};
}

CampoParametrizacao real(const char* nome, double P::*m)
{
    return {nome, [m](P& p, const QString& v) { return leReal(v, p.*m); },
            [m](const P& p) { return QString::number(p.*m); }};
}

CampoParametrizacao logico(const char* nome, bool P::*m)
{
    // The getter writes 1 or 0, which leLogico reads back.
    return {nome, [m](P& p, const QString& v) { return leLogico(v, p.*m); },
            [m](const P& p) { return QString::number(p.*m ? 1 : 0); }};
}

CampoParametrizacao paridade(const char* nome, TParidadePeriferico P::*m)
{
    // The getter writes the value back by name, not by number, so a parity set from "2" is shown
    // as "ÍMPAR".
    return {nome, [m](P& p, const QString& v) { return leEnum(v, p.*m, int(ppEspaco), &ParidadePorNome); },
            [m](const P& p) { return NomeParidade(p.*m); }};
}

CampoParametrizacao fluxo(const char* nome, TControleFluxo P::*m)
{
    return {nome, [m](P& p, const QString& v) { return leEnum(v, p.*m, int(cfSoftware), &ControleFluxoPorNome); },
            [m](const P& p) { return NomeControleFluxo(p.*m); }};
}

CampoParametrizacao variante(const char* nome, QVariant P::*m)
{
    // Only numbers are accepted. Each is stored as a double inside the QVariant, so the getter
    // shows the QVariant text of that double, whatever type the field held before.
    return {nome,
            [m](P& p, const QString& v) {
                double d = 0;
                if (!leReal(v, d))
                    return false;
                p.*m = d;
                return true;
            },
            [m](const P& p) { return (p.*m).toString(); }};
}

} // namespace

const std::vector<CampoParametrizacao>& CamposParametrizacao()
{
    // The table is built once on the first call, as a function-local static, and never changes.
    // The vector reference and the entry pointers that CampoPorNome returns therefore stay valid
    // for the rest of the run. Adding a field to the record needs a matching entry here; otherwise
    // tools cannot name it.
    static const std::vector<CampoParametrizacao> campos = {
        logico("Parametrizado", &P::Parametrizado),
        logico("ArmazenaBuffer", &P::ArmazenaBuffer),
        texto("Balanca", &P::Balanca),
        texto("TipoRotinaBalanca", &P::TipoRotinaBalanca),
        texto("PortaComunicacao", &P::PortaComunicacao),
        inteiro("TempoEspera", &P::TempoEspera),
        inteiro("TempoSemSinal", &P::TempoSemSinal),
        texto("CaracterEstab", &P::CaracterEstab),
        texto("CaracterOsc", &P::CaracterOsc),
        texto("MascaraStringPeso", &P::MascaraStringPeso),
        inteiro("UtilizaEstabilizacaoBalanca", &P::UtilizaEstabilizacaoBalanca),
        inteiro("UtilizaEstabilizacaoBalancao", &P::UtilizaEstabilizacaoBalancao),
        inteiro("TamanhoBuffer", &P::TamanhoBuffer),
        inteiro("TamanhoString", &P::TamanhoString),
        inteiro("NumeroDecimais", &P::NumeroDecimais),
        inteiro("CaracterInicio", &P::CaracterInicio),
        inteiro("CaracterFim", &P::CaracterFim),
        inteiro("PosicoesInicioPeso", &P::PosicoesInicioPeso),
        inteiro("PosicoesInicioEstab", &P::PosicoesInicioEstab),
        inteiro("QuantidadeVerificacaoPeso", &P::QuantidadeVerificacaoPeso),
        real("VariacaoVerificacaoPeso", &P::VariacaoVerificacaoPeso),
        inteiro("BitsSegundos", &P::BitsSegundos),
        inteiro("BitsDados", &P::BitsDados),
        real("BitsParada", &P::BitsParada),
        paridade("Paridade", &P::Paridade),
        fluxo("ControleFluxo", &P::ControleFluxo),
        inteiro("IntervaloPeso", &P::IntervaloPeso),
        texto("PortaComunicacaoLeitor", &P::PortaComunicacaoLeitor),
        texto("TipoLeitor", &P::TipoLeitor),
        texto("StringInicioLeitor", &P::StringInicioLeitor),
        texto("StringFimLeitor", &P::StringFimLeitor),
        inteiro("BitsSegundosLeitor", &P::BitsSegundosLeitor),
        inteiro("BitsDadosLeitor", &P::BitsDadosLeitor),
        real("BitsParadaLeitor", &P::BitsParadaLeitor),
        paridade("ParidadeLeitor", &P::ParidadeLeitor),
        fluxo("ControleFluxoLeitor", &P::ControleFluxoLeitor),
        inteiro("EnviarFeedBackLeitorSerial", &P::EnviarFeedBackLeitorSerial),
        inteiro("FormaEnvioPeso", &P::FormaEnvioPeso),
        inteiro("PosicaoInicioIndicadorPesagem", &P::PosicaoInicioIndicadorPesagem),
        inteiro("TamanhoIndicadorPesagem", &P::TamanhoIndicadorPesagem),
        inteiro("AtivaLeitor2", &P::AtivaLeitor2),
        texto("PortaComunicacaoLeitor2", &P::PortaComunicacaoLeitor2),
        texto("TipoLeitor2", &P::TipoLeitor2),
        texto("StringInicioLeitor2", &P::StringInicioLeitor2),
        texto("StringFimLeitor2", &P::StringFimLeitor2),
        inteiro("BitsSegundosLeitor2", &P::BitsSegundosLeitor2),
        inteiro("BitsDadosLeitor2", &P::BitsDadosLeitor2),
        real("BitsParadaLeitor2", &P::BitsParadaLeitor2),
        paridade("ParidadeLeitor2", &P::ParidadeLeitor2),
        fluxo("ControleFluxoLeitor2", &P::ControleFluxoLeitor2),
        inteiro("EnviarFeedBackLeitorSerial2", &P::EnviarFeedBackLeitorSerial2),
        texto("PortaComunicacaoLeitorPH", &P::PortaComunicacaoLeitorPH),
        texto("TipoLeitorPH", &P::TipoLeitorPH),
        inteiro("BitsSegundosLeitorPH", &P::BitsSegundosLeitorPH),
        inteiro("BitsDadosLeitorPH", &P::BitsDadosLeitorPH),
        real("BitsParadaLeitorPH", &P::BitsParadaLeitorPH),
        paridade("ParidadeLeitorPH", &P::ParidadeLeitorPH),
        fluxo("ControleFluxoLeitorPH", &P::ControleFluxoLeitorPH),
        inteiro("TerminalPossuiLeitorPH", &P::TerminalPossuiLeitorPH),
        texto("StringInicioLeitorPH", &P::StringInicioLeitorPH),
        texto("StringFimLeitorPH", &P::StringFimLeitorPH),
        inteiro("TamanhoMedicaoPH", &P::TamanhoMedicaoPH),
        inteiro("PosicaoInicioMedicaoPH", &P::PosicaoInicioMedicaoPH),
        inteiro("NumeroDecimaisMedicaoPH", &P::NumeroDecimaisMedicaoPH),
        logico("UsaSpoolImpressaoEtiqueta", &P::UsaSpoolImpressaoEtiqueta),
        inteiro("TerminalSemPortaSerial", &P::TerminalSemPortaSerial),
        inteiro("utilizaRFID", &P::utilizaRFID),
        logico("EquipClasConfirmacaoAuto", &P::EquipClasConfirmacaoAuto),
        texto("EquipClasCarcIniStr", &P::EquipClasCarcIniStr),
        texto("EquipClasCarcFimStr", &P::EquipClasCarcFimStr),
        texto("EquipClasPortaComunicacao", &P::EquipClasPortaComunicacao),
        inteiro("EquipClasBitsSegundos", &P::EquipClasBitsSegundos),
        inteiro("EquipClasBitsDados", &P::EquipClasBitsDados),
        real("EquipClasBitsParada", &P::EquipClasBitsParada),
        paridade("EquipClasParidade", &P::EquipClasParidade),
        fluxo("EquipClasControleFluxo", &P::EquipClasControleFluxo),
        inteiro("PosicaoInicialToucinho", &P::PosicaoInicialToucinho),
        inteiro("TamanhoToucinho", &P::TamanhoToucinho),
        inteiro("PosicaoInicialLombo", &P::PosicaoInicialLombo),
        inteiro("TamanhoLombo", &P::TamanhoLombo),
        inteiro("PosicaoCarneMagra", &P::PosicaoCarneMagra),
        inteiro("TamanhoCarneMagra", &P::TamanhoCarneMagra),
        inteiro("ComandoLeituraPrix", &P::ComandoLeituraPrix),
        inteiro("protocoloBalancaPrix", &P::protocoloBalancaPrix),
        inteiro("trocarProdBalancaZerada", &P::trocarProdBalancaZerada),
        inteiro("protocoloCapturaPeso", &P::protocoloCapturaPeso),
        texto("portaImpressora1", &P::portaImpressora1),
        texto("portaImpressora2", &P::portaImpressora2),
        texto("balancaComunicacao", &P::balancaComunicacao),
        texto("balancaIP", &P::balancaIP),
        inteiro("balancaIpPorta", &P::balancaIpPorta),
        inteiro("terminalDIF", &P::terminalDIF),
        inteiro("detectar_porta_serial", &P::detectar_porta_serial),
        real("PesoMaximoManual", &P::PesoMaximoManual),
        variante("id_parametro_balanca_item", &P::id_parametro_balanca_item),
        variante("id_parametro_balanca", &P::id_parametro_balanca),
    };
    return campos;
}

const CampoParametrizacao* CampoPorNome(const QString& nome)
{
    // The table is walked in order, and the first entry whose name matches without regard to case
    // is returned. An unknown or empty name gives nullptr.
    for (const CampoParametrizacao& c : CamposParametrizacao())
        if (nome.compare(QLatin1String(c.nome), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

} // namespace devices
