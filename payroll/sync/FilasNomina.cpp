// The layouts of the payroll tables: which field of a payroll row goes to which column, how it is
// compared on update and written on update and insert. Employees add their own rules
// (FilasEmpleados.cpp); company settings are written setting by setting.
#include "payroll/sync/EscritorTablas.h"

#include "core/Sql.h"

#include <QMap>

namespace kv::payroll {

namespace {

using F = Forma;

ColumnaNomina llaveNum(const char* c) { return {QString::fromLatin1(c), 0, F::Ninguna, F::Ninguna, F::Numero, 0, {}}; }
ColumnaNomina num(const char* c, int campo) { return {QString::fromLatin1(c), campo, F::Numero, F::Numero, F::Numero, 0, {}}; }
ColumnaNomina txt(const char* c, int campo) { return {QString::fromLatin1(c), campo, F::Texto, F::Texto, F::Texto, 0, {}}; }
ColumnaNomina flag(const char* c, int campo) { return {QString::fromLatin1(c), campo, F::Bandera, F::Bandera, F::Bandera, 0, {}}; }
ColumnaNomina fec(const char* c, int campo) { return {QString::fromLatin1(c), campo, F::Fecha, F::Fecha, F::Fecha, 0, {}}; }
// Compared with the whole field, stored cut (on update, and on insert when corteInsert).
ColumnaNomina corte(const char* c, int campo, int n, bool corteInsert = true)
{
    return {QString::fromLatin1(c), campo, F::Texto, F::Corte, corteInsert ? F::Corte : F::Texto, n, {}};
}
// Written on insert only, with a fixed value.
ColumnaNomina fijo(const char* c, const QVariant& v) { return {QString::fromLatin1(c), -1, F::Ninguna, F::Ninguna, F::Constante, 0, v}; }

QMap<int, Disposicion> construye()
{
    QMap<int, Disposicion> m;
    auto nueva = [&](int n, const char* tabla, Disposicion::Modo modo, QStringList llave) -> Disposicion& {
        Disposicion& d = m[n];
        d.numero = n;
        d.tabla = QString::fromLatin1(tabla);
        d.modo = modo;
        d.llave = llave;
        return d;
    };
    const QVariant cero(0), falso(false), vacio{QString()}, blanco{QStringLiteral(" ")};

    nueva(1, "CATALOGO EMPLEADOS", Disposicion::Mezcla, {QStringLiteral("NTRAB")});

    Disposicion& per = nueva(3, "CATALOGO PERIODOS", Disposicion::Sentencia, {QStringLiteral("IPNO"), QStringLiteral("IPTIPO")});
    per.columnas = {llaveNum("IPNO"), llaveNum("IPTIPO"), fec("IPFECF", 2), fec("IPFECI", 3), num("ipmes", 4),
                    txt("IPMESP", 5), txt("IPNOM", 6), fijo("IPFECIPRE", Sql::zeroDate()), fijo("IPFECFPRE", Sql::zeroDate())};
    per.columnas[1].campo = 1;

    Disposicion& pue = nueva(4, "CATALOGO PUESTOS", Disposicion::Mezcla, {QStringLiteral("CVEID")});
    pue.vaciable = true;
    pue.columnas = {llaveNum("CVEID"), corte("ISHDESC", 1, 50), fijo("PDESCVARIABLE", falso), fijo("PDESCFLOTANTE", falso),
                    fijo("PTURNOS", vacio), fijo("PDIADESC", QStringLiteral("NNNNNNN"))};

    nueva(5, "INSTALACION DE EMPRESA", Disposicion::Nada, {});

    Disposicion& con = nueva(6, "CATALOGO CONCEPTOS", Disposicion::Mezcla, {QStringLiteral("IDCONC")});
    con.vaciable = true;
    con.columnas = {llaveNum("iDconc"),    flag("Adiciona7mo", 1), num("BASE", 2),          num("DISPTC", 3),
                    txt("FILTRO_NOMINA", 4), txt("ICAJUS", 5),     txt("ICCGON3", 6),       corte("ICCTAA", 7, 30),
                    corte("ICCTAC", 8, 30),  txt("ICCTAF", 9),     txt("ICCTAP", 10),       num("ICDESFASE", 11),
                    txt("ICDIAS", 12),       txt("ICDTOPE", 13),   txt("ICFORO", 14),       txt("ICFORU", 15),
                    txt("ICIFCVE", 16),      txt("ICIFEXE", 17),   txt("ICIMCVE", 18),      corte("ICNOM", 19, 40, false),
                    txt("ICPAGT", 20),       txt("ICPAGV", 21),    flag("ICPDIA", 22),      txt("ICPROV", 23),
                    txt("ICRUCVE", 24),      txt("ICTURNO", 25),   txt("ICVACA", 26),       num("IMPRIMIREN", 27),
                    flag("ImpuestoSustitutivo", 28), flag("PrevisionSocial", 29)};

    Disposicion& cc = nueva(7, "CATALOGO CENTROS DE COSTOS", Disposicion::Mezcla, {QStringLiteral("CCTO_ID")});
    cc.llaveTexto = true;
    cc.columnas = {{QStringLiteral("CCTO_ID"), 0, F::Ninguna, F::Ninguna, F::Texto, 0, {}},
                   corte("ICDNOM", 6, 50),
                   num("Nivel", 8),
                   fijo("CTURNOS", vacio),
                   fijo("CTURNOS2", blanco),
                   fijo("ICSUP1_CVE", cero),
                   fijo("ICSUP2_CVE", cero),
                   fijo("ICSUP3_CVE", cero),
                   fijo("ICDIADESC", vacio),
                   fijo("IDTURNO", cero),
                   fijo("ICTURNO2", cero),
                   fijo("ICTURNO3", cero),
                   fijo("TURACTIVADOS", vacio),
                   fijo("CSUPERVI", vacio),
                   fijo("CDESCVARIABLE", falso),
                   fijo("CDESCFLOTANTE", falso),
                   fijo("CTOPECHECADA", falso),
                   fijo("CTOPEMINUTOS", cero),
                   fijo("CROLCVE", cero),
                   fijo("CPRODPER", vacio)};

    Disposicion& nom = nueva(8, "CATALOGO NOMINAS", Disposicion::Mezcla, {QStringLiteral("CVENOM")});
    nom.columnas = {llaveNum("CVENOM")};
    {
        const char* cols[] = {"IEF", "IMPTO_NOMINA_BASE", "INFALTAS", "INOAHOR", "INOCL", "INOCONC", "INODESP",
                              "INODIAS", "INOESTA", "INOIMPI", "INOIMPO", "INONOM", "INOPORC", "INOPORC_TOPE",
                              "INOPORI", "INORP", "INORTP", "INOSM", "IRPDIRE", "IRPMUNI", "IRPNOMB",
                              "SDO_NOMINAL_CUOTA", "SDO_NOMINAL_PORCENTAJE", "SDO_NOMINAL_PORCENTAJE2",
                              "SDO_NOMINAL_PORCENTAJE3", "SDO_NOMINAL_TOPE", "SDO_NOMINAL_TOPE2", "SDO_NOMINAL_TOPE3"};
        const QString textos = QStringLiteral(",INOAHOR,INOCONC,INODIAS,INOESTA,INOIMPI,INOIMPO,INONOM,INOPORC,INOPORI,INORP,IRPDIRE,IRPMUNI,IRPNOMB,");
        int campo = 1;
        for (const char* c : cols) {
            const bool esTexto = textos.contains(QLatin1Char(',') + QLatin1String(c) + QLatin1Char(','));
            nom.columnas << (esTexto ? txt(c, campo) : num(c, campo));
            ++campo;
        }
    }

    Disposicion& ct = nueva(10, "CATALOGO CONTRATISTAS", Disposicion::Sentencia, {QStringLiteral("CVE")});
    ct.vaciable = true;
    ct.columnas = {llaveNum("CVE"), txt("NOMBRE", 1), flag("ACTIVO", 2), num("AGRUPACION", 3)};

    Disposicion& cl = nueva(12, "INSTALACION DE CLASES LABORALES", Disposicion::Mezcla, {QStringLiteral("IDCLASE")});
    cl.columnas = {llaveNum("IDCLASE"), txt("ICLNOM", 1),   num("IPEPVAC", 2),  txt("IPVDIAS1", 3),
                   txt("IPVDIAS2", 4),  txt("IPVDIAS3", 5), num("IGANUM", 6),   txt("IGRDIAS1", 7),
                   txt("IGRDIAS2", 8),  txt("IGRDIAS3", 9), num("IDTIPO", 10)};

    Disposicion& da = nueva(13, "CATALOGO DATOS ADICIONALES", Disposicion::Sentencia, {QStringLiteral("CVETIPO"), QStringLiteral("CVEID")});
    da.vaciable = true;
    da.columnas = {llaveNum("CVETIPO"), llaveNum("CVEID"), txt("DESCRIPCION", 2), txt("CODIF1", 3), txt("CODIF2", 4)};
    da.columnas[1].campo = 1;

    nueva(14, "CONFIGURACION DE EMPRESA", Disposicion::Configuracion, {QStringLiteral("ID")});

    Disposicion& ad = nueva(15, "CATALOGO EMPLEADOS DATOS ADICIONALES", Disposicion::Mezcla, {QStringLiteral("ANTRAB")});
    ad.columnas = {llaveNum("ANTRAB"), txt("ACALLE", 1), txt("ACOL", 2), txt("ACODP", 3), txt("APOB", 4), txt("TEL", 5),
                   txt("ASEX", 6)};
    for (int i = 1; i <= 5; ++i) ad.columnas << ColumnaNomina{QStringLiteral("ABENN%1").arg(i), 6 + i, F::Texto, F::Texto, F::Texto, 0, {}};
    ad.columnas << num("ABENP1", 12) << num("ABENP2", 13);
    // The last three beneficiary shares are compared as numbers but updated with the text as it
    // comes: a text that is no number is refused by the column.
    for (int i = 3; i <= 5; ++i) ad.columnas << ColumnaNomina{QStringLiteral("ABENP%1").arg(i), 11 + i, F::Numero, F::Texto, F::Numero, 0, {}};
    ad.columnas << txt("AMUNI", 17) << txt("AEFN", 18) << fec("AFECN", 19) << txt("APADRE", 20) << txt("AMADRE", 21)
                << txt("ATALL1", 22) << txt("ATALL2", 23) << txt("ATALL3", 24) << txt("DISPON1", 25) << txt("DISPON2", 26)
                << num("Via", 27) << txt("Numero", 28) << num("TIPOVIVIENDA", 29) << txt("Entrada", 30) << txt("Piso", 31)
                << txt("DEPARTAMENTO", 32) << num("Estado", 33) << txt("Municipio", 34) << num("EdoCivil", 35);

    Disposicion& agr = nueva(16, "CATALOGO AGRUPADORES", Disposicion::Sentencia, {QStringLiteral("AGR_CVE")});
    agr.columnas = {llaveNum("AGR_CVE"), txt("AGR_DESC", 1)};

    Disposicion& tab = nueva(17, "TABULADOR POR DEPARTAMENTO", Disposicion::SoloInserta, {});
    tab.siempreVacia = true;
    tab.columnas = {num("NTRAB", 0), num("DEPARTAMENTO", 1), txt("SUELDO", 2), txt("DIASLABORABLES", 3)};

    Disposicion& vs = nueva(18, "VACACIONES SALDOS", Disposicion::SoloInserta, {});
    vs.siempreVacia = true;
    vs.columnas = {num("ATRAB", 0), num("AUNSA", 1), num("AIMPO", 2)};

    // Seniority pay bases: written by key, so that a run keeps them instead of emptying them.
    Disposicion& ba = nueva(kTablaBasesAntiguedad, "INSTALACION DE BASES DE PAGO POR ANTIGUEDAD", Disposicion::Sentencia,
                            {QStringLiteral("CVEID")});
    ba.columnas = {llaveNum("CVEID"), txt("Nombre", 1), txt("FECHAS", 2), txt("IMPORTE1", 3), txt("IMPORTE2", 4)};
    return m;
}

const QMap<int, Disposicion>& disposiciones()
{
    static const QMap<int, Disposicion> m = construye();
    return m;
}

} // namespace

const Disposicion& disposicion(int numero)
{
    static const Disposicion ninguna;
    const auto& m = disposiciones();
    const auto it = m.find(numero);
    return it == m.end() ? ninguna : *it;
}

int numeroTabla(const QString& nombre)
{
    QString n = nombre.trimmed().toUpper();
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']'))) n = n.mid(1, n.size() - 2);
    for (const Disposicion& d : disposiciones())
        if (d.tabla == n) return d.numero;
    return 0;
}

} // namespace kv::payroll
