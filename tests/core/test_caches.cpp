// Catalogue caches and pay periods on both engines.
#include "common/TestDb.h"
#include "core/Insta.h"
#include "core/Sql.h"
#include "core/TCacheNomina.h"
#include "core/tCacheAgrupadores.h"
#include "core/tCacheCCostos.h"
#include "core/tCacheEstatus.h"
#include "core/tCacheIncidencias.h"
#include "core/tCachePuestos.h"
#include "core/tCacheUsuarios.h"
#include "core/tCatPeriodos.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"

using namespace kvtest;

// Fills catalogue tables with SQL through cnn(), loads the cache under test and checks what its
// Buscar leaves in the public fields. A search that finds its row returns true and sets those
// fields; what a miss does to them differs between caches, so the tests look at both. Usuario(),
// ConfigEmpresa(), CacheEstatus() and boxes() are shared state outside the cache objects, so
// values have to be set before the call that reads them. Prompts add up within a test, which is
// why their counts are exact.
class Caches : public DbTest {};

TEST_P(Caches, CostCentresWithNamesShiftMasksAndRights)
{
    // CTURNOS2 is blank under '01 01' and filled under '01 02', to test both sources of m_sTurnos.
    // The CSUPERVI masks have different lengths for the rights checks further down.
    cnn().execute(QStringLiteral(
        "INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM, ICDIADESC, CDESCVARIABLE, CTURNOS, CTURNOS2, CSUPERVI) VALUES "
        "('01', 1, 'PLANTA', 'NNNNNSS', 0, 'SN', ' ', ''), "
        "('01 01', 2, 'ENSAMBLE', 'NNNNNNS', 1, 'SSN', '  ', 'NNS'), "
        "('01 02', 2, 'PINTURA', 'SNNNNNS', 0, 'SSN', 'NNS', 'SN'), "
        "('02', 1, 'OFICINA', 'NNNNNSS', 0, '', '', '')"));
    Usuario().USER_ID = 0;
    tCacheCCostos c;
    ASSERT_TRUE(c.Leer());
    EXPECT_EQ(c.count(), 4);
    // The key comes back padded with blanks to eight characters: five of '01 01' plus three.
    EXPECT_EQ(c.entradas().at(1).CCTO_ID, QStringLiteral("01 01   "));
    ASSERT_TRUE(c.Buscar(1, 1));
    EXPECT_EQ(c.m_ICDNOM, QStringLiteral("ENSAMBLE"));
    EXPECT_EQ(c.m_sNomCompleto, QStringLiteral("PLANTA - ENSAMBLE"));
    EXPECT_EQ(c.m_ICDIADESC, QStringLiteral("NNNNNNS"));
    EXPECT_TRUE(c.m_DESCANSOVARIABLE);
    EXPECT_EQ(c.m_sTurnos, QStringLiteral("SSN")); // blank CTURNOS2 falls back to CTURNOS
    ASSERT_TRUE(c.Buscar(1, 2));
    EXPECT_EQ(c.m_sTurnos, QStringLiteral("NNS"));
    ASSERT_TRUE(c.Buscar(2, 0));
    EXPECT_EQ(c.m_sNomCompleto, QStringLiteral("OFICINA"));
    // A missing second level still leaves the first level's name in m_sNomCompleto while m_ICDNOM
    // is emptied, so a filled full name does not prove a hit.
    EXPECT_FALSE(c.Buscar(1, 9));
    EXPECT_EQ(c.m_sNomCompleto, QStringLiteral("PLANTA"));
    EXPECT_EQ(c.m_ICDNOM, QString());
    // The third argument turns on the message for a miss. The miss before it was silent, hence
    // exactly one prompt.
    EXPECT_FALSE(c.Buscar(7, 1, true));
    EXPECT_EQ(boxes().prompts().size(), 1);

    // The number picks a position in CSUPERVI, counted from 1. Position 3 of 'NNS' is S, so '01
    // 01' is authorised; 'SN' has no third position, which counts as no right.
    c.CargaPermisos(3);
    ASSERT_TRUE(c.Buscar(1, 1));
    EXPECT_TRUE(c.CAUTORIZADO);
    ASSERT_TRUE(c.Buscar(1, 2));
    EXPECT_FALSE(c.CAUTORIZADO);
    // No new search is made: the current entry, still '01 02', is judged again, and position 1 of
    // 'SN' is S.
    c.CargaPermisos(1);
    EXPECT_TRUE(c.CAUTORIZADO);
}

TEST_P(Caches, PositionsUsersPayrollsAndIncidenceKinds)
{
    cnn().execute(QStringLiteral("INSERT INTO [CATALOGO PUESTOS] (CVEID, ISHDESC, PDIADESC, PDESCVARIABLE) VALUES (5, 'SOLDADOR', 'NNNNNSS', 1)"));
    tCachePuestos p;
    ASSERT_TRUE(p.Leer());
    ASSERT_TRUE(p.Buscar(5));
    EXPECT_EQ(p.m_ISHDESC, QStringLiteral("SOLDADOR"));
    EXPECT_TRUE(p.m_PDESCVARIABLE);
    EXPECT_FALSE(p.Buscar(6));
    EXPECT_EQ(p.m_ISHDESC, QString());

    cnn().execute(QStringLiteral("INSERT INTO [USUARIOS DERECHOS] (USUARIO_ID, NOMBRE, CPRODCAP, TIPO) VALUES (4, 'LUIS', 1, 1)"));
    tCacheUsuarios u;
    ASSERT_TRUE(u.Leer());
    EXPECT_FALSE(u.Buscar(0));
    ASSERT_TRUE(u.Buscar(4));
    EXPECT_EQ(u.Nombre, QStringLiteral("LUIS"));
    EXPECT_TRUE(u.CAPTURA_PROD);
    EXPECT_FALSE(u.Buscar(0));
    EXPECT_EQ(u.Nombre, QStringLiteral("LUIS")); // id 0 leaves the current user
    // Unlike id 0, an unknown id clears the fields.
    EXPECT_FALSE(u.Buscar(5));
    EXPECT_EQ(u.Nombre, QString());

    cnn().execute(QStringLiteral("INSERT INTO [CATALOGO NOMINAS] (CVENOM, INONOM, INORP) VALUES (1001, 'SEMANAL', 'A1')"));
    TCacheNomina n;
    ASSERT_TRUE(n.Leer());
    ASSERT_TRUE(n.Buscar(1001));
    EXPECT_EQ(n.INONOM, QStringLiteral("SEMANAL"));
    // Columns are found by name whatever the case: 'inorp' reads INORP.
    EXPECT_EQ(n.value(QStringLiteral("inorp")).toString(), QStringLiteral("A1"));
    EXPECT_FALSE(n.Buscar(2001));

    tCacheIncidencias inc;
    EXPECT_FALSE(inc.Buscar(10));
    cnn().execute(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE, TIPOMOV, VALOR, CONSUMESALDO) VALUES (10, 'PERMISO', 3, '8', 1)"));
    ASSERT_TRUE(inc.Buscar(10)); // an empty entry loads the table again
    EXPECT_EQ(inc.Nombre, QStringLiteral("PERMISO"));
    EXPECT_EQ(inc.TIPOMOV, 3);
    EXPECT_TRUE(inc.CONSUMESALDO);
    EXPECT_FALSE(inc.Buscar(11));
    EXPECT_EQ(inc.Nombre, QString());
    cnn().execute(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE, NOMBRE) VALUES (301, 'X')"));
    // The answer must be queued before Leer, which raises a box over the row just added and
    // returns false once it is cancelled.
    boxes().queue(kv::vbCancel);
    EXPECT_FALSE(inc.Leer());
    EXPECT_EQ(boxes().prompts().size(), 1);
}

TEST_P(Caches, GroupersReloadWhenTheirCounterMoves)
{
    cnn().execute(QStringLiteral("INSERT INTO [CATALOGO AGRUPADORES] (AGR_CVE, AGR_DESC) VALUES (3, 'NORTE'), (9, 'SUR')"));
    tCacheAgrupadores a;
    a.Leer();
    EXPECT_EQ(a.m_iAgrMax, 9);
    ASSERT_TRUE(a.Buscar(3));
    EXPECT_EQ(a.m_iAgr_Desc, QStringLiteral("NORTE"));
    cnn().execute(QStringLiteral("INSERT INTO [CATALOGO AGRUPADORES] (AGR_CVE, AGR_DESC) VALUES (12, 'CENTRO')"));
    a.Leer();
    EXPECT_EQ(a.m_iAgrMax, 9); // nobody said it changed
    // Leer keeps the rows it holds until this counter moves, so code that changes the groupers'
    // table must call Modificar for the new maximum, 12, to be seen.
    CacheEstatus().Modificar(tCacheEstatus::Agrupadores);
    a.Leer();
    EXPECT_EQ(a.m_iAgrMax, 12);
    // Key 4 falls in the gap between 3 and 9, so being below the maximum is not enough to be
    // found.
    EXPECT_FALSE(a.Buscar(4, true));
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts().first(), QStringLiteral("No se encontró el agrupador 4 en la instalación de agrupadores,  menú Catálogos >> Catálogo de agrupadores"));
}

TEST_P(Caches, PayPeriodsOfTheCurrentAndPastYears)
{
    ConfigEmpresa().IP_ANIO = 2026;
    Insta::swEmpresa = 0;
    for (int t = 1; t <= 5; ++t) Usuario().SET_IPYEAR(t, 0);
    cnn().execute(QStringLiteral("INSERT INTO [CATALOGO PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES, IPMESP, IPFECI, IPFECF) VALUES (1, 5, 'SEMANA 5', 1, ' 1 ', ")
                  + Sql::sqlDate(QDate(2026, 1, 26)) + QStringLiteral(", ") + Sql::sqlDate(QDate(2026, 2, 1)) + QStringLiteral(")"));
    // Same type and number as the current row, so only the year tells the two apart.
    cnn().execute(QStringLiteral("INSERT INTO [HISTORICO DE PERIODOS] (IPTIPO, IPNO, IPNOM, IPMES, IPYEAR, IPFECI, IPFECF) VALUES (1, 5, 'SEMANA 5 DE 2025', 1, 2025, ")
                  + Sql::sqlDate(QDate(2025, 1, 27)) + QStringLiteral(", ") + Sql::sqlDate(QDate(2025, 2, 2)) + QStringLiteral(")"));
    tCatPeriodos p;
    int anio = 0;
    // anio goes in and out: 0 asks for the current year and comes back as 2026.
    ASSERT_TRUE(p.Buscar(1, 5, anio, true));
    EXPECT_EQ(anio, 2026);
    EXPECT_EQ(p.IPNOM(), QStringLiteral("SEMANA 5"));
    EXPECT_EQ(p.IPMESP(), QStringLiteral("1"));
    EXPECT_EQ(p.IPFECI(), QDate(2026, 1, 26));
    EXPECT_EQ(p.IPFECF(), QDate(2026, 2, 1));
    anio = 2025;
    ASSERT_TRUE(p.Buscar(1, 5, anio, true));
    EXPECT_EQ(p.IPNOM(), QStringLiteral("SEMANA 5 DE 2025"));
    EXPECT_EQ(p.IPFECI(), QDate(2025, 1, 27));
    anio = 0;
    EXPECT_FALSE(p.Buscar(1, 6, anio, true));
    ASSERT_EQ(boxes().prompts().size(), 1);
    EXPECT_EQ(boxes().prompts().first(), QStringLiteral("Número de período no encontrado: 1 - 6."));
    EXPECT_EQ(boxes().titles().first(), QStringLiteral("Períodos"));

    anio = 2028;
    // Type 7 has no row in either table. The period is built from its number, taken as a month,
    // and the year: month 2 of 2028 ends on the 29th because it is a leap year, and 13 is refused.
    ASSERT_TRUE(p.Buscar(7, 2, anio));
    EXPECT_EQ(p.IPNOM(), QStringLiteral("Nómina de provisiones de Febrero de 2028"));
    EXPECT_EQ(p.IPFECF(), QDate(2028, 2, 29));
    EXPECT_FALSE(p.Buscar(7, 13, anio));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Número de mes no corresponde."));
    ASSERT_TRUE(p.Buscar(14, 1, anio));
    EXPECT_EQ(p.IPNOM(), QStringLiteral("Acumulado anual de 2028"));
    EXPECT_FALSE(p.Buscar(20, 1, anio));
    EXPECT_EQ(boxes().prompts().last(), QStringLiteral("Todavía no se implementan estos tipos de nómina."));
    // The shared year goes back to 0 so that later tests do not inherit 2026.
    ConfigEmpresa().IP_ANIO = 0;
}

// TEST_P bodies run only once their suite is instantiated, here for each database engine.
KV_DB_TEST_SUITE(Caches);
