// The layouts of the payroll tables: which field of a payroll row goes to which column, how it is
// compared on update and written on update and insert. Employees add their own rules
// (FilasEmpleados.cpp); company settings are written setting by setting.
#include "payroll/sync/EscritorTablas.h"

#include "core/Sql.h"

#include <QMap>

namespace kv::payroll {

namespace {

using F = Forma;

// The values after the name are the field number, the formats for comparing, updating and
// inserting, the cut length and the fixed value. A key column is neither compared nor updated and
// goes in as a number. Its field number is set to 0 here, so a layout with a second key column has
// to change it afterwards.
ColumnaNomina filasLlave(const char* c) { return {QString::fromLatin1(c), 0, F::Ninguna, F::Ninguna, F::Numero, 0, {}}; }
// This helper and the three after it use one format for all three operations, so a field is
// compared in the same form in which it is written.
ColumnaNomina filasNum(const char* c, int campo) { return {QString::fromLatin1(c), campo, F::Numero, F::Numero, F::Numero, 0, {}}; }
ColumnaNomina filasTxt(const char* c, int campo) { return {QString::fromLatin1(c), campo, F::Texto, F::Texto, F::Texto, 0, {}}; }
ColumnaNomina filasFlag(const char* c, int campo) { return {QString::fromLatin1(c), campo, F::Bandera, F::Bandera, F::Bandera, 0, {}}; }
ColumnaNomina filasFec(const char* c, int campo) { return {QString::fromLatin1(c), campo, F::Fecha, F::Fecha, F::Fecha, 0, {}}; }
// Compared with the whole field, stored cut (on update, and on insert when corteInsert).
ColumnaNomina filasCorte(const char* c, int campo, int n, bool corteInsert = true)
{
    // With corteInsert false the cut applies to updates only: ICNOM of table 6 is cut to 40 on
    // update but goes in whole on insert.
    return {QString::fromLatin1(c), campo, F::Texto, F::Corte, corteInsert ? F::Corte : F::Texto, n, {}};
}
// Written on insert only, with a fixed value.
ColumnaNomina filasFijo(const char* c, const QVariant& v) { return {QString::fromLatin1(c), -1, F::Ninguna, F::Ninguna, F::Constante, 0, v}; }

QMap<int, Disposicion> filasConstruye()
{
    QMap<int, Disposicion> m;
    // Creates the entry inside the map and returns a reference to it, so the columns added by the
    // caller land in the map without being copied back. A number used twice would reuse the first
    // entry and overwrite its name, mode and key, so numbers must stay unique.
    auto nueva = [&](int n, const char* tabla, Disposicion::Modo modo, QStringList llave) -> Disposicion& {
        Disposicion& d = m[n];
        d.numero = n;
        d.tabla = QString::fromLatin1(tabla);
        d.modo = modo;
        d.llave = llave;
        return d;
    };
    // vacio holds a QString() and blanco one space, so the two reach the insert as different
    // values.
    const QVariant cero(0), falso(false), vacio{QString()}, blanco{QStringLiteral(" ")};

    // No columns are listed for this table, so code that walks the layout finds an empty list
    // here.
    nueva(1, "CATALOGO EMPLEADOS", Disposicion::Mezcla, {QStringLiteral("NTRAB")});

    Disposicion& per = nueva(3, "CATALOGO PERIODOS", Disposicion::Sentencia, {QStringLiteral("IPNO"), QStringLiteral("IPTIPO")});
    // The two fixed dates are set on insert only; an update leaves whatever the stored row already
    // has in them.
    per.columnas = {filasLlave("IPNO"), filasLlave("IPTIPO"), filasFec("IPFECF", 2), filasFec("IPFECI", 3), filasNum("ipmes", 4),
                    filasTxt("IPMESP", 5), filasTxt("IPNOM", 6), filasFijo("IPFECIPRE", Sql::zeroDate()), filasFijo("IPFECFPRE", Sql::zeroDate())};
    // The key has two parts and filasLlave gave both field 0. IPTIPO comes from field 1, so it is
    // repointed by its position in the list; moving the columns around means changing this index
    // too.
    per.columnas[1].campo = 1;

    Disposicion& pue = nueva(4, "CATALOGO PUESTOS", Disposicion::Mezcla, {QStringLiteral("CVEID")});
    pue.vaciable = true;
    // Only ISHDESC, cut to 50, is taken from the row besides the key. The fixed columns give a new
    // row its starting values, and later updates do not reset them.
    pue.columnas = {filasLlave("CVEID"), filasCorte("ISHDESC", 1, 50), filasFijo("PDESCVARIABLE", falso), filasFijo("PDESCFLOTANTE", falso),
                    filasFijo("PTURNOS", vacio), filasFijo("PDIADESC", QStringLiteral("NNNNNNN"))};

    // Registered without key or columns so that numeroTabla still recognises the name and answers
    // 5 rather than 0.
    nueva(5, "INSTALACION DE EMPRESA", Disposicion::Nada, {});

    Disposicion& con = nueva(6, "CATALOGO CONCEPTOS", Disposicion::Mezcla, {QStringLiteral("IDCONC")});
    con.vaciable = true;
    con.columnas = {filasLlave("iDconc"),    filasFlag("Adiciona7mo", 1), filasNum("BASE", 2),          filasNum("DISPTC", 3),
                    filasTxt("FILTRO_NOMINA", 4), filasTxt("ICAJUS", 5),     filasTxt("ICCGON3", 6),       filasCorte("ICCTAA", 7, 30),
                    filasCorte("ICCTAC", 8, 30),  filasTxt("ICCTAF", 9),     filasTxt("ICCTAP", 10),       filasNum("ICDESFASE", 11),
                    filasTxt("ICDIAS", 12),       filasTxt("ICDTOPE", 13),   filasTxt("ICFORO", 14),       filasTxt("ICFORU", 15),
                    filasTxt("ICIFCVE", 16),      filasTxt("ICIFEXE", 17),   filasTxt("ICIMCVE", 18),      filasCorte("ICNOM", 19, 40, false),
                    filasTxt("ICPAGT", 20),       filasTxt("ICPAGV", 21),    filasFlag("ICPDIA", 22),      filasTxt("ICPROV", 23),
                    filasTxt("ICRUCVE", 24),      filasTxt("ICTURNO", 25),   filasTxt("ICVACA", 26),       filasNum("IMPRIMIREN", 27),
                    filasFlag("ImpuestoSustitutivo", 28), filasFlag("PrevisionSocial", 29)};

    Disposicion& cc = nueva(7, "CATALOGO CENTROS DE COSTOS", Disposicion::Mezcla, {QStringLiteral("CCTO_ID")});
    cc.llaveTexto = true;
    // The key is spelled out because filasLlave would insert it as a number, and this one is text.
    // Of the other fields of the row only 6 and 8 are used; the rest of the columns are starting
    // values for new rows.
    cc.columnas = {{QStringLiteral("CCTO_ID"), 0, F::Ninguna, F::Ninguna, F::Texto, 0, {}},
                   filasCorte("ICDNOM", 6, 50),
                   filasNum("Nivel", 8),
                   filasFijo("CTURNOS", vacio),
                   filasFijo("CTURNOS2", blanco),
                   filasFijo("ICSUP1_CVE", cero),
                   filasFijo("ICSUP2_CVE", cero),
                   filasFijo("ICSUP3_CVE", cero),
                   filasFijo("ICDIADESC", vacio),
                   filasFijo("IDTURNO", cero),
                   filasFijo("ICTURNO2", cero),
                   filasFijo("ICTURNO3", cero),
                   filasFijo("TURACTIVADOS", vacio),
                   filasFijo("CSUPERVI", vacio),
                   filasFijo("CDESCVARIABLE", falso),
                   filasFijo("CDESCFLOTANTE", falso),
                   filasFijo("CTOPECHECADA", falso),
                   filasFijo("CTOPEMINUTOS", cero),
                   filasFijo("CROLCVE", cero),
                   filasFijo("CPRODPER", vacio)};

    Disposicion& nom = nueva(8, "CATALOGO NOMINAS", Disposicion::Mezcla, {QStringLiteral("CVENOM")});
    nom.columnas = {filasLlave("CVENOM")};
    {
        // The position in this array decides the field number: IEF is field 1, INOAHOR field 4 and
        // SDO_NOMINAL_TOPE3 field 28. Inserting or moving a name shifts the fields of all names
        // after it.
        const char* cols[] = {"IEF", "IMPTO_NOMINA_BASE", "INFALTAS", "INOAHOR", "INOCL", "INOCONC", "INODESP",
                              "INODIAS", "INOESTA", "INOIMPI", "INOIMPO", "INONOM", "INOPORC", "INOPORC_TOPE",
                              "INOPORI", "INORP", "INORTP", "INOSM", "IRPDIRE", "IRPMUNI", "IRPNOMB",
                              "SDO_NOMINAL_CUOTA", "SDO_NOMINAL_PORCENTAJE", "SDO_NOMINAL_PORCENTAJE2",
                              "SDO_NOMINAL_PORCENTAJE3", "SDO_NOMINAL_TOPE", "SDO_NOMINAL_TOPE2", "SDO_NOMINAL_TOPE3"};
        // Names of the columns handled as text; the others are numbers. The list begins and ends
        // with a comma because the lookup below puts commas around the name, so that only whole
        // names match: INOPORC is found, while INOPORC_TOPE is not and stays a number.
        const QString textos = QStringLiteral(",INOAHOR,INOCONC,INODIAS,INOESTA,INOIMPI,INOIMPO,INONOM,INOPORC,INOPORI,INORP,IRPDIRE,IRPMUNI,IRPNOMB,");
        int campo = 1;
        for (const char* c : cols) {
            const bool esTexto = textos.contains(QLatin1Char(',') + QLatin1String(c) + QLatin1Char(','));
            nom.columnas << (esTexto ? filasTxt(c, campo) : filasNum(c, campo));
            ++campo;
        }
    }

    Disposicion& ct = nueva(10, "CATALOGO CONTRATISTAS", Disposicion::Sentencia, {QStringLiteral("CVE")});
    ct.vaciable = true;
    ct.columnas = {filasLlave("CVE"), filasTxt("NOMBRE", 1), filasFlag("ACTIVO", 2), filasNum("AGRUPACION", 3)};

    Disposicion& cl = nueva(12, "INSTALACION DE CLASES LABORALES", Disposicion::Mezcla, {QStringLiteral("IDCLASE")});
    cl.columnas = {filasLlave("IDCLASE"), filasTxt("ICLNOM", 1),   filasNum("IPEPVAC", 2),  filasTxt("IPVDIAS1", 3),
                   filasTxt("IPVDIAS2", 4),  filasTxt("IPVDIAS3", 5), filasNum("IGANUM", 6),   filasTxt("IGRDIAS1", 7),
                   filasTxt("IGRDIAS2", 8),  filasTxt("IGRDIAS3", 9), filasNum("IDTIPO", 10)};

    Disposicion& da = nueva(13, "CATALOGO DATOS ADICIONALES", Disposicion::Sentencia, {QStringLiteral("CVETIPO"), QStringLiteral("CVEID")});
    da.vaciable = true;
    da.columnas = {filasLlave("CVETIPO"), filasLlave("CVEID"), filasTxt("DESCRIPCION", 2), filasTxt("CODIF1", 3), filasTxt("CODIF2", 4)};
    // As with the periods, the second key part is moved from field 0 to field 1.
    da.columnas[1].campo = 1;

    // The number 14 is also tested by ImportaArchivo, which closes this section after one row, so
    // it cannot be changed here alone.
    nueva(14, "CONFIGURACION DE EMPRESA", Disposicion::Configuracion, {QStringLiteral("ID")});

    Disposicion& ad = nueva(15, "CATALOGO EMPLEADOS DATOS ADICIONALES", Disposicion::Mezcla, {QStringLiteral("ANTRAB")});
    ad.columnas = {filasLlave("ANTRAB"), filasTxt("ACALLE", 1), filasTxt("ACOL", 2), filasTxt("ACODP", 3), filasTxt("APOB", 4), filasTxt("TEL", 5),
                   filasTxt("ASEX", 6)};
    // Names and fields run together: ABENN1 to ABENN5 take fields 7 to 11. The ABENP columns
    // follow with 12 and 13, and the loop further down gives ABENP3 to ABENP5 the fields 14 to 16,
    // just before AMUNI at 17.
    for (int i = 1; i <= 5; ++i) ad.columnas << ColumnaNomina{QStringLiteral("ABENN%1").arg(i), 6 + i, F::Texto, F::Texto, F::Texto, 0, {}};
    ad.columnas << filasNum("ABENP1", 12) << filasNum("ABENP2", 13);
    // The last three beneficiary shares are compared as numbers but updated with the text as it
    // comes: a text that is no number is refused by the column.
    for (int i = 3; i <= 5; ++i) ad.columnas << ColumnaNomina{QStringLiteral("ABENP%1").arg(i), 11 + i, F::Numero, F::Texto, F::Numero, 0, {}};
    ad.columnas << filasTxt("AMUNI", 17) << filasTxt("AEFN", 18) << filasFec("AFECN", 19) << filasTxt("APADRE", 20) << filasTxt("AMADRE", 21)
                << filasTxt("ATALL1", 22) << filasTxt("ATALL2", 23) << filasTxt("ATALL3", 24) << filasTxt("DISPON1", 25) << filasTxt("DISPON2", 26)
                << filasNum("Via", 27) << filasTxt("Numero", 28) << filasNum("TIPOVIVIENDA", 29) << filasTxt("Entrada", 30) << filasTxt("Piso", 31)
                << filasTxt("DEPARTAMENTO", 32) << filasNum("Estado", 33) << filasTxt("Municipio", 34) << filasNum("EdoCivil", 35);

    Disposicion& agr = nueva(16, "CATALOGO AGRUPADORES", Disposicion::Sentencia, {QStringLiteral("AGR_CVE")});
    agr.columnas = {filasLlave("AGR_CVE"), filasTxt("AGR_DESC", 1)};

    Disposicion& tab = nueva(17, "TABULADOR POR DEPARTAMENTO", Disposicion::SoloInserta, {});
    tab.siempreVacia = true;
    // There is no key in this layout, so field 0 is an ordinary number column instead of a
    // filasLlave.
    tab.columnas = {filasNum("NTRAB", 0), filasNum("DEPARTAMENTO", 1), filasTxt("SUELDO", 2), filasTxt("DIASLABORABLES", 3)};

    Disposicion& vs = nueva(18, "VACACIONES SALDOS", Disposicion::SoloInserta, {});
    vs.siempreVacia = true;
    vs.columnas = {filasNum("ATRAB", 0), filasNum("AUNSA", 1), filasNum("AIMPO", 2)};

    // Seniority pay bases: written by key, so that a run keeps them instead of emptying them.
    Disposicion& ba = nueva(kTablaBasesAntiguedad, "INSTALACION DE BASES DE PAGO POR ANTIGUEDAD", Disposicion::Sentencia,
                            {QStringLiteral("CVEID")});
    ba.columnas = {filasLlave("CVEID"), filasTxt("Nombre", 1), filasTxt("FECHAS", 2), filasTxt("IMPORTE1", 3), filasTxt("IMPORTE2", 4)};
    return m;
}

const QMap<int, Disposicion>& filasDisposiciones()
{
    // Built on the first call and kept until the program ends, so references to its layouts stay
    // valid and can be held by callers.
    static const QMap<int, Disposicion> m = filasConstruye();
    return m;
}

} // namespace

const Disposicion& disposicion(int numero)
{
    // An unknown number gets this default-built layout instead of an error, so callers always
    // receive a usable reference and have to recognise the empty layout themselves.
    static const Disposicion ninguna;
    const auto& m = filasDisposiciones();
    const auto it = m.find(numero);
    return it == m.end() ? ninguna : *it;
}

int numeroTabla(const QString& nombre)
{
    // The names in the map are written in capitals and without brackets, and the comparison is
    // exact, so the argument is brought to that form first: " [Catalogo Puestos] " becomes
    // "CATALOGO PUESTOS" and gives 4.
    QString n = nombre.trimmed().toUpper();
    // Brackets go only as a pair. Blanks just inside them are kept, so such a name finds no table.
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']'))) n = n.mid(1, n.size() - 2);
    for (const Disposicion& d : filasDisposiciones())
        if (d.tabla == n) return d.numero;
    // 0 stands for an unknown name, so no layout may be registered under that number.
    return 0;
}

} // namespace kv::payroll
