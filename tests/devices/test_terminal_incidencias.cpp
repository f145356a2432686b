// The incidence terminal offscreen on both engines: leaving opens an incidence and the day's
// hour permit, coming back closes it and adds its minutes; repeats, a missing entry punch and a
// missing shift are refused as the screen says.
#include "DevicesFixture.h"
#include "core/Ajustes.h"
#include "core/Sql.h"
#include "core/tConfigEmpresa.h"
#include "devices/terminales/PRO_LECINC.h"
#include "devices/terminales/RelojTerminal.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using kv::devices::PRO_LECINC;

namespace {

const QDate kIncLunes(2026, 3, 2);

// Gives employee 123 a shift and an entry punch, then lets each test drive the terminal by typing.
// Times are compared in their stored form, hour * 1000 + minute * 10 + 1, so 10:40 is 10401.
class TerminalIncidencias : public kvtest::DevicesTest {
protected:
    void SetUp() override
    {
        DevicesTest::SetUp();
        // A return inside the base SetUp does not leave this one, so a skip or fatal failure there
        // is checked before anything is written.
        if (IsSkipped() || HasFatalFailure()) return;
        // The lambda reads m_ahora at each call, so changing the member moves the screen's clock
        // without installing it again.
        kv::devices::terminal::fijarReloj([this] { return m_ahora; });
        kv::SaveSetting(QStringLiteral("Generales"), QStringLiteral("Terminal"), 0);
        for (const char* k : {"BATCH_CAM", "NDIGTAR", "PER_CHKBJ"}) ConfigEmpresa().Grabar(QString::fromLatin1(k), QString());
        ConfigEmpresa().Grabar(QStringLiteral("ETESPERA"), QStringLiteral("5"));
        // Key 9 has to match the catalogue row inserted next, whose name the screen then shows as
        // its concept.
        ConfigEmpresa().Grabar(QStringLiteral("CIPREDET"), QStringLiteral("9"));
        exec(QStringLiteral("INSERT INTO [CATALOGO MOVIMIENTOS] (CLAVE,NOMBRE,NOMBRECORTO,TIPOMOV) VALUES (9,'Permiso personal','PP',2)"));
        ConfigEmpresa().Leer();
        turno(2, QStringLiteral("800|1700|0|0"));
        empleado(123, 2);
        // 7581 is 07:58. Without an entry punch the terminal refuses the reading, as employee 300
        // shows in Rechazos.
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_ENTRADA1) VALUES (")
             + Sql::sqlDate(kIncLunes) + QStringLiteral(", 123, 7581)"));
    }
    void TearDown() override
    {
        // The installed clock holds a pointer to this fixture, so it is removed before the object
        // goes away.
        kv::devices::terminal::fijarReloj({});
        DevicesTest::TearDown();
    }
    // Presents an entry at hh:mm. The date stays the Monday whatever the hour, so 00:10 read after
    // a 23:50 start counts on the same work date. Clearing first keeps the new digits from joining
    // text left by the last reading.
    void leer(PRO_LECINC& w, const QString& entrada, int hh, int mm)
    {
        m_ahora = QDateTime(kIncLunes, QTime(hh, mm));
        w.stxtEmpleado->clear();
        QTest::keyClicks(w.stxtEmpleado, entrada);
        QTest::keyClick(w.stxtEmpleado, Qt::Key_Return);
    }
    QString incidencias()
    {
        // Each record becomes number:start-end/concept, in record order; an end of 0 is an
        // incidence still open.
        QStringList l;
        nRecordset rs = cnn().open(QStringLiteral("SELECT INC_REG, INC_HINICIO, INC_HFIN, INC_CONCVE FROM [REGISTRO INCIDENCIAS] "
                                                  "WHERE INC_EMPCVE = 123 ORDER BY INC_REG"));
        for (; !rs.eof(); rs.moveNext())
            l << QStringLiteral("%1:%2-%3/%4")
                     .arg(rs.toLong(QStringLiteral("INC_REG")))
                     .arg(rs.toLong(QStringLiteral("INC_HINICIO")))
                     .arg(rs.toLong(QStringLiteral("INC_HFIN")))
                     .arg(rs.toLong(QStringLiteral("INC_CONCVE")));
        return l.join(QLatin1Char(' '));
    }
    long dia(const char* col)
    {
        // The column name goes into the SQL text unquoted, so pass a plain column of the day
        // table.
        return contar(QStringLiteral("SELECT ") + QString::fromLatin1(col)
                      + QStringLiteral(" FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 123 AND REG_FCH = ") + Sql::sqlDate(kIncLunes));
    }
    long auditorias()
    {
        return contar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_TIPOMOV = 3"));
    }
    QDateTime m_ahora = QDateTime(kIncLunes, QTime(7, 0));
};

// Leave, a repeat within ETESPERA, come back, leave again: records 1 and 2, the permit minutes.
TEST_P(TerminalIncidencias, SalidaRegresoYNuevaSalida)
{
    PRO_LECINC w;
    EXPECT_EQ(w.m_concepto, QStringLiteral("Permiso personal"));
    leer(w, QStringLiteral("123"), 10, 0);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("SALIDA REGISTRADA"));
    EXPECT_EQ(w.lblObs->text(), QStringLiteral("Permiso personal"));
    EXPECT_EQ(incidencias(), QStringLiteral("1:10001-0/9"));
    EXPECT_EQ(dia("Reg_IniPer"), 10001);
    EXPECT_EQ(contar(QStringLiteral("SELECT AUD_HORA FROM [MOVIMIENTOS AUDITORIA] WHERE AUD_TIPOMOV = 3")), 10001);

    // 10:04 is 4 minutes after the start, inside the 5 of ETESPERA, so the reading must not close
    // the incidence.
    leer(w, QStringLiteral("123"), 10, 4);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("EL INICIO DEL LA INCIDENCIA YA FUE REGISTRADO"));
    EXPECT_EQ(auditorias(), 1) << "a repeat writes nothing";

    leer(w, QStringLiteral("123"), 10, 40);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA "));
    EXPECT_EQ(incidencias(), QStringLiteral("1:10001-10401/9"));
    // Coming back clears the running start and leaves the total: 10:00 to 10:40 is 40 minutes.
    EXPECT_EQ(dia("Reg_IniPer"), 0);
    EXPECT_EQ(dia("Reg_MinPer"), 40);

    // 20 minutes after the 10:40 end is past the wait, so this opens record 2 instead of counting
    // as a repeat.
    leer(w, QStringLiteral("123"), 11, 0);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("SALIDA REGISTRADA"));
    EXPECT_EQ(incidencias(), QStringLiteral("1:10001-10401/9 2:11001-0/9"));
    EXPECT_EQ(auditorias(), 3);
}

// Across midnight on one work date 20 minutes are added; a reading just after the end is a
// repeat; a start at 00:00 is stored as 11.
TEST_P(TerminalIncidencias, MedianocheYCeroHoras)
{
    // An incidence open since 23:50, with the matching permit start and 5 minutes already
    // accumulated set on the day row below.
    exec(QStringLiteral("INSERT INTO [REGISTRO INCIDENCIAS] (INC_FECHA, INC_EMPCVE, INC_REG, INC_HINICIO, INC_HFIN) VALUES (")
         + Sql::sqlDate(kIncLunes) + QStringLiteral(", 123, 1, 23501, 0)"));
    exec(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET Reg_IniPer = 23501, Reg_MinPer = 5 WHERE REG_EMPCVE = 123"));
    PRO_LECINC w;
    leer(w, QStringLiteral("123"), 0, 10);
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("ENTRADA REGISTRADA "));
    // 00:10 less 23:50 is 10 - 1430 = -1420 minutes, plus 1440 for the day crossed gives 20; added
    // to the earlier 5 that makes 25.
    EXPECT_EQ(dia("Reg_MinPer"), 25);
    leer(w, QStringLiteral("123"), 0, 12); // 2 minutes after the end
    EXPECT_EQ(w.slblMensaje->text(), QStringLiteral("EL FIN DE LA INCIDENCIA YA FUE REGISTRADO"));
    EXPECT_EQ(w.slblSalida->text(), QStringLiteral("12:10 a. m."));
    // With the closed record gone, the reading at 00:00 starts again at record 1 and meets no
    // recent end to repeat.
    exec(QStringLiteral("DELETE FROM [REGISTRO INCIDENCIAS]"));
    leer(w, QStringLiteral("123"), 0, 0);
    // The usual formula would give 1 for 00:00; the expected 11 is the code of 00:01.
    EXPECT_EQ(incidencias(), QStringLiteral("1:11-0/9"));
    EXPECT_EQ(dia("Reg_IniPer"), 11);
}

// No shift: its message and no audit row. No entry punch: its message, nothing recorded, an
// audit row all the same. Unknown employee and an inactive one.
TEST_P(TerminalIncidencias, Rechazos)
{
    empleado(200, 0);
    empleado(300, 2);
    empleado(400, 2);
    exec(QStringLiteral("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE = ") + Sql::SqlTrue(false) + QStringLiteral(" WHERE NTRAB = 400"));
    PRO_LECINC w;
    struct Caso {
        const char* entrada;
        const char* mensaje;
        // A running total over the whole table, not a count per case: employee 300 adds the one
        // row and the later cases leave it at 1, so the order of the cases matters.
        long auditorias;
    };
    const Caso casos[] = {
        {"200", "El empleado no tiene horario establecido, por favor verifique con su supervisor", 0},
        {"300", "EL EMPLEADO NO REGISTRO SU ENTRADA A LA EMPRESA", 1},
        {"777", "NO EXISTE EL EMPLEADO", 1},
        {"400", "EMPLEADO DADO DE BAJA", 1},
    };
    for (const Caso& c : casos) {
        leer(w, QString::fromLatin1(c.entrada), 9, 0);
        EXPECT_EQ(w.slblMensaje->text(), QString::fromLatin1(c.mensaje)) << c.entrada;
        EXPECT_EQ(auditorias(), c.auditorias) << c.entrada;
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM [REGISTRO INCIDENCIAS]")), 0);
}

// The screen opens without a box: a missing default concept is written on it, and gone once set.
TEST_P(TerminalIncidencias, SinConceptoPredeterminadoAbreSinCuadro)
{
    for (const char* concepto : {"0", "9"}) {
        // The setting is stored and reloaded before the screen is built, since the notice is
        // checked straight after construction.
        ConfigEmpresa().Grabar(QStringLiteral("CIPREDET"), QString::fromLatin1(concepto));
        ConfigEmpresa().Leer();
        boxes().clear();
        PRO_LECINC w;
        EXPECT_TRUE(boxes().prompts().isEmpty()) << concepto;
        // The notice must be there for "0" and absent for "9", so one comparison covers both
        // passes.
        EXPECT_EQ(w.lblAviso->text().startsWith(QStringLiteral("No ha indicado el concepto de incidencia predeterminado.")),
                  *concepto == '0')
            << concepto;
    }
}

} // namespace

KV_DB_TEST_SUITE(TerminalIncidencias);
