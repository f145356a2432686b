// Selections an earlier version stored in texts the boxes refuse keep the numbers they held: put
// right once, at the first opening, said line by line and kept; a text that held no number is
// left for its reader to name.
#include "common/TestDb.h"
#include "maintenance/test_respaldo_esquema.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/PeriodosBloqueo.h"
#include "maintenance/SeleccionesGuardadas.h"
#include "payroll/prenomina/IncidenciasPrenomina.h"

using kv::PeriodosBloqueo;
using kv::maintenance::AsientaSelecciones;

namespace {

class SeleccionesGuardadas : public kvtest::DbTest {
protected:
    void registerSchema() override { kvtest::registraTodasLasAreas(); }
    void exec(const QString& sql, const QVariantList& v = {})
    {
        ASSERT_GE(cnn().execute(sql, v), 0) << sql.toStdString() << " " << cnn().lastError().description.toStdString();
    }
    QString registro(const char* clave) { return RutinasAsistencia::RegisterGet(QString::fromLatin1(clave)).trimmed(); }
    // The company as a version before this one left it: never gone through.
    void deAntes() { exec(QStringLiteral("DELETE FROM REGISTRO WHERE USUARIO = 0 AND CLAVE = 'SELECCIONES'")); }
    // The numbers 0 to 15 the text holds, as every reader of this version reads it.
    static QList<int> numeros(const QString& texto)
    {
        QList<int> out;
        for (int v = 0; v <= 15; ++v)
            if (Sql::ChecarSeleccion(v, texto)) out << v;
        return out;
    }
};

} // namespace

// Each text as the earlier version read it (the numbers it held then, among 0 to 15) and as it is
// kept after the first opening.
TEST_P(SeleccionesGuardadas, EachTextKeepsTheNumbersItHeld)
{
    const QString nombre = PeriodosBloqueo::nombreFiltro(PeriodosBloqueo::Deptos);
    struct Caso {
        const char* guardado;
        const char* queda;
        QList<int> tenia; // empty: it held no number, and holds none
    };
    const Caso casos[] = {
        {"1,2,", "1,2", {1, 2}},
        {",1", "1", {1}},
        {"1,,2", "1,2", {1, 2}},
        {"1 2", "12", {12}}, // the blank was taken out: one number
        {"'1','2'", "1,2", {1, 2}},
        {"1-", "0-1", {0, 1}}, // a missing end read as 0
        {"1.0", "1", {1}},
        {"9-3,", "3-9", {3, 4, 5, 6, 7, 8, 9}},
        {"2.5,4", "4", {4}},
        {"0", "0", {0}}, // already read as it was: left alone
        {"00", "00", {0}},
        {"0,5", "0,5", {0, 5}},
        {" 1 , 3 ", "1 , 3", {1, 3}},
        {"abc", "abc", {}}, // no selection, then or now: left for its reader to name
        {"1;2", "1;2", {}},
        {"2.5", "2.5", {}},
    };
    for (const Caso& c : casos) {
        const QString guardado = QString::fromUtf8(c.guardado);
        deAntes();
        ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("BLOQDEPTO"), guardado));
        const QStringList lineas = AsientaSelecciones(cnn());
        const QString queda = registro("BLOQDEPTO");
        EXPECT_EQ(queda, QString::fromUtf8(c.queda)) << c.guardado;
        EXPECT_EQ(numeros(queda), c.tenia) << c.guardado;
        const bool cambia = guardado.trimmed() != queda;
        if (cambia) {
            ASSERT_EQ(lineas.size(), 2) << c.guardado;
            EXPECT_EQ(lineas[1], nombre + QStringLiteral(": \"") + guardado.trimmed() + QStringLiteral("\" se guarda ahora como \"") + queda
                                     + QStringLiteral("\", con los números que ya leía."));
        } else if (c.tenia.isEmpty()) {
            ASSERT_EQ(lineas.size(), 2) << c.guardado;
            EXPECT_EQ(lineas[1], nombre + QStringLiteral(": \"") + guardado.trimmed()
                                     + QStringLiteral("\" no es una selección y quedó como estaba; corríjalo, mientras tanto se avisa donde se lee."));
            // The lock names it where it reads it.
            PeriodosBloqueo p;
            p.leerFiltros();
            EXPECT_EQ(p.filtroIlegible(), QStringLiteral("El ajuste \"No aplica para: Depto.\" de Relojes >> Bloqueo de retardos (BLOQDEPTO) "
                                                         "guarda \"") + guardado
                                              + QStringLiteral("\", que no es una selección válida: escriba números o rangos separados por "
                                                               "comas (por ejemplo 1,3,5-12)."));
        } else {
            EXPECT_TRUE(lineas.isEmpty()) << c.guardado << ": " << lineas.join('\n').toStdString();
        }
    }
}

// Every store of selections is gone through at the first opening: the lateness lock's exemptions,
// the payroll companies' selections, the overtime filter, each user's two filters. Their readers
// then find what the earlier version found; the lines are kept with what earlier openings kept;
// and a later opening changes nothing, even a text stored meanwhile in the old way.
TEST_P(SeleccionesGuardadas, EveryStoreIsPutRightOnceAndTheChangesAreKept)
{
    exec(QStringLiteral("INSERT INTO [Registros MEMO] (CLAVE, VALOR) VALUES ('SELECCIONES', 'de antes')"));
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("BLOQEMPLEA"), QStringLiteral("7,")));
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("BLOQCL"), QStringLiteral("0")));
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("EMPNOMIF07"), QStringLiteral("'1000'-'1999'")));
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("03EMPNOMIS"), QStringLiteral("1,2,")));
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("EMPCONCF07"), QStringLiteral("41,"))); // no selection setting
    ASSERT_TRUE(ConfigEmpresa().Grabar(QStringLiteral("IEXT_DEP"), QStringLiteral("0,3,")));
    kvtest::usuariosConDerechos(cnn());
    exec(QStringLiteral("UPDATE [USUARIOS DERECHOS] SET NOMINA_FILTRO = '2, ', PERMISO_FILTRO = '10-20,' WHERE USUARIO_ID = 5"));
    deAntes();

    const QStringList lineas = AsientaSelecciones(cnn());
    ASSERT_EQ(lineas.size(), 7) << lineas.join('\n').toStdString();
    EXPECT_TRUE(lineas[0].startsWith(QStringLiteral("Selecciones guardadas por una versión anterior, revisadas el ")));
    const auto cambio = [](const QString& nombre, const char* de, const char* a) {
        return nombre + QStringLiteral(": \"") + QString::fromUtf8(de) + QStringLiteral("\" se guarda ahora como \"") + QString::fromUtf8(a)
               + QStringLiteral("\", con los números que ya leía.");
    };
    EXPECT_EQ(lineas.mid(1), (QStringList{
                                 cambio(QStringLiteral("03EMPNOMIS (nóminas a las que se aplican los conceptos de días laborados de la empresa de nómina)"),
                                        "1,2,", "1,2"),
                                 cambio(PeriodosBloqueo::nombreFiltro(PeriodosBloqueo::Empleados), "7,", "7"),
                                 cambio(QStringLiteral("EMPNOMIF07 (nóminas a las que se aplican los conceptos de faltas de la empresa de nómina)"),
                                        "'1000'-'1999'", "1000-1999"),
                                 cambio(QStringLiteral("IEXT_DEP (departamentos cuyas horas extras no requieren autorización)"), "0,3,", "0,3"),
                                 cambio(QStringLiteral("\"Filtro de nóminas\" del usuario 5 CAPTURA (NOMINA_FILTRO)"), "2,", "2"),
                                 cambio(QStringLiteral("\"Filtro de permisos\" del usuario 5 CAPTURA (PERMISO_FILTRO)"), "10-20,", "10-20"),
                             }))
        << lineas.join('\n').toStdString();
    EXPECT_EQ(registro("03EMPNOMIS"), QStringLiteral("1,2"));
    EXPECT_EQ(registro("EMPCONCF07"), QStringLiteral("41,")) << "no selection of anything: not touched";

    // The readers: employee 7 and labour class 0 are exempt from the lock again; payroll 1500
    // takes the company's absence concepts; department 0's overtime needs no authorisation; user
    // 5 sees payroll 2 and captures permit 15.
    PeriodosBloqueo p;
    p.leerFiltros();
    EXPECT_TRUE(p.exento(7, 9, 9, 9, 9, 9));
    EXPECT_TRUE(p.exento(8, 9, 9, 9, 0, 9));
    EXPECT_FALSE(p.exento(8, 9, 9, 9, 1, 9));
    EXPECT_TRUE(p.filtroIlegible().isEmpty());
    EXPECT_TRUE(Sql::ChecarSeleccion(1500, registro("EMPNOMIF07")));
    ConfigEmpresa().Leer(true);
    const auto filtro = kv::payroll::FiltroSinAutorizacion::leer();
    EXPECT_TRUE(filtro.ilegible().isEmpty());
    EXPECT_TRUE(filtro.NoValidarAutorizacion(1, 1, 1, 0, 1, 1));
    EXPECT_FALSE(filtro.NoValidarAutorizacion(1, 1, 1, 1, 1, 1));
    ASSERT_TRUE(Usuario().USUARIO_OPEN(5));
    EXPECT_TRUE(Usuario().Acceso(2));
    EXPECT_FALSE(Usuario().Acceso(1));
    EXPECT_TRUE(Sql::ChecarSeleccion(15, Usuario().PERMISOS_FILTRO));
    EXPECT_TRUE(Usuario().filtroIlegible().isEmpty());
    Usuario().USUARIO_CLOSE();

    // Kept after what was there, and done once.
    EXPECT_EQ(cnn().scalar(QStringLiteral("SELECT VALOR FROM [Registros MEMO] WHERE CLAVE = 'SELECCIONES'")).toString(),
              QStringLiteral("de antes\n") + lineas.join(QLatin1Char('\n')));
    EXPECT_EQ(registro("SELECCIONES"), QStringLiteral("1"));
    ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("BLOQEMPLEA"), QStringLiteral("8,")));
    EXPECT_TRUE(AsientaSelecciones(cnn()).isEmpty());
    EXPECT_EQ(registro("BLOQEMPLEA"), QStringLiteral("8,"));
}

KV_DB_TEST_SUITE(SeleccionesGuardadas);
