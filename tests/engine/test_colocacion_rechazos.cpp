// Punch placement: the refusals of the failure table, the last-exit replacement and the optional
// shift after a long meal, the card update, and the day row written together with its audit row.
#include "ColocacionFixture.h"
#include "core/MsgBox.h"
#include "engine/RutinasAsistenciaMotor.h"

using namespace kvtest;

class ColocacionRechazos : public ColocacionTest {
protected:
    // Every insert into the raw punch log fails until quitarFalla.
    void crearFalla()
    {
        if (cnn().provider() == nProviderPostgres) {
            exec("CREATE FUNCTION falla_aud() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                 "RAISE EXCEPTION 'auditoria bloqueada'; END $$");
            exec("CREATE TRIGGER falla_aud BEFORE INSERT ON [MOVIMIENTOS AUDITORIA] FOR EACH ROW EXECUTE FUNCTION falla_aud()");
        } else {
            exec("CREATE TRIGGER falla_aud BEFORE INSERT ON [MOVIMIENTOS AUDITORIA] BEGIN SELECT RAISE(ABORT, 'auditoria bloqueada'); END");
        }
    }
    void quitarFalla()
    {
        exec(cnn().provider() == nProviderPostgres ? "DROP TRIGGER falla_aud ON [MOVIMIENTOS AUDITORIA]" : "DROP TRIGGER falla_aud");
    }
};

TEST_P(ColocacionRechazos, FailureTable)
{
    turno(1, "800|1700|0|0");
    empleado(5, 1);
    exec("UPDATE [CATALOGO EMPLEADOS] SET NVIGENTE=" + Sql::SqlTrue(false) + " WHERE NTRAB=5");
    empleado(6, 1);
    empleado(7, 0);
    empleado(8, 1);
    empleado(9, 1);
    exec("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1, REG_SALIDA1, REG_ENTRADA2, REG_SALIDA2) VALUES ("
         + Sql::sqlDate(lunes) + ", 6, 1, 8001, 0, 0, 17001)");
    clsChecadas c;
    c.Inicializa(&log, 1);
    struct Caso {
        long emp;
        QString cc;
        bool noAgregar;
        const char* mensaje;
        long filas, auditorias, validas;
    };
    const Caso casos[] = {
        {5, "", false, "Empleado dado de BAJA. Empleado: 5", 0, 0, 0},
        {6, "", false, "Empleado(6) - No se permiten más registros en este turno: 1. Fecha: 11/03/2024", 1, 1, 0},
        {7, "", false, "El empleado(7) no tiene horario establecido. Por favor verifique con su supervisor.", 0, 1, 0},
        {8, "0 3", false, "Error en centro de costo igual a cero en empleado: 8", 1, 1, 1},
        {9, "4 0", false, "Error en departamento igual a cero en empleado: 9", 1, 1, 1},
        {99, "", true, nullptr, 0, 0, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.emp);
        log.clear();
        coloca(c, k.emp, QDateTime(lunes, QTime(17, 30)), k.cc, false, k.noAgregar);
        if (k.mensaje) EXPECT_TRUE(log.text().contains(QString::fromUtf8(k.mensaje))) << log.text().toStdString();
        else EXPECT_TRUE(log.text().isEmpty()) << log.text().toStdString();
        EXPECT_EQ(filas(k.emp), k.filas);
        const QString e = "Aud_EmpCve=" + QString::number(k.emp);
        EXPECT_EQ(auditoria(e), k.auditorias);
        EXPECT_EQ(auditoria(e + " AND Aud_Valido=" + Sql::SqlTrue(true)), k.validas);
    }
    EXPECT_EQ(fila(6, lunes).s2, 17001);                                   // the full row keeps its exit
    EXPECT_EQ(auditoria("Aud_EmpCve=6 AND Aud_Hora=17300"), 1);          // refused: slot 0
    EXPECT_EQ(fila(8, lunes).ccto, 0);
    EXPECT_EQ(fila(8, lunes).depto, 3);
    EXPECT_EQ(fila(9, lunes).ccto, 4);

    // Inactive employees are placed when the company accepts their punches.
    base.PER_CHKBJ = "1";
    ajustes(base);
    clsChecadas d;
    d.Inicializa(&log, 1);
    coloca(d, 5, QDateTime(lunes, QTime(7, 55)));
    EXPECT_EQ(fila(5, lunes).e1, 7551);
    EXPECT_EQ(auditoria("Aud_EmpCve=5 AND Aud_Valido=" + Sql::SqlTrue(true)), 1);
}

TEST_P(ColocacionRechazos, LastExitAndOptionalShift)
{
    turno(1, "800|1700|0|0", 0, "UltimaChecada=1");
    turno(2, "800|1700|1300|1400", 0, "MinComida=30;TurnoCambia=9");
    turno(9, "800|1800|1300|1400");
    empleado(1, 1);
    empleado(2, 2);
    empleado(3, 2);
    clsChecadas c;
    c.Inicializa(&log, 1);
    // A later exit replaces the stored one and is valid.
    for (QTime t : {QTime(7, 55), QTime(17, 5), QTime(17, 40)}) coloca(c, 1, QDateTime(lunes, t));
    EXPECT_EQ(fila(1, lunes).s2, 17401);
    EXPECT_EQ(auditoria("Aud_EmpCve=1 AND Aud_Valido=" + Sql::SqlTrue(true)), 3);

    // A meal longer than the allowance switches the day to the optional shift.
    struct Caso { long emp; QTime regreso; int turno; };
    for (const Caso& k : {Caso{2, QTime(13, 35), 9}, Caso{3, QTime(13, 5), 2}}) {
        for (QTime t : {QTime(7, 55), QTime(12, 40), k.regreso}) coloca(c, k.emp, QDateTime(lunes, t));
        EXPECT_EQ(fila(k.emp, lunes).e2, k.regreso.hour() * 1000 + k.regreso.minute() * 10 + 1) << k.emp;
        EXPECT_EQ(fila(k.emp, lunes).turno, k.turno) << k.emp;
    }
}

TEST_P(ColocacionRechazos, CardUpdateStaysWhenThePunchIsRefused)
{
    empleado(42, 0, "NNTAR=16"); // no shift: the punch is refused after the card check
    base.NDIGTAR = 2;
    ajustes(base);
    clsChecadas c;
    c.InicializaReproceso(); // origin 0: the card split is on
    c.Inserta_Checada(4217, QDateTime(lunes, QTime(8, 0)), false, 0, "", false, false, false, false, 0);
    EXPECT_EQ(filas(42), 0);
    EXPECT_EQ(auditoria("Aud_EmpCve=42 AND Aud_Valido=" + Sql::SqlTrue(false)), 1);
    EXPECT_EQ(contar("SELECT NNTAR FROM [CATALOGO EMPLEADOS] WHERE NTRAB=42"), 17);
    // The punch's transaction is over: another workstation sees the card and the refused punch.
    EXPECT_EQ(cnn().transactionDepth(), 0);
    const auto otra = db().openAnother();
    ASSERT_TRUE(otra);
    EXPECT_EQ(otra->scalar(QStringLiteral("SELECT NNTAR FROM [CATALOGO EMPLEADOS] WHERE NTRAB=42")).toInt(), 17);
    EXPECT_EQ(otra->scalar(QStringLiteral("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA] WHERE Aud_EmpCve=42")).toInt(), 1);
}

TEST_P(ColocacionRechazos, DayRowIsRolledBackWithItsAuditRow)
{
    turno(1, "800|1700|0|0");
    empleado(1, 1);
    base.PER_COMSE = "S";
    base.COM_INI = 1200, base.COM_FIN = 1600;
    ajustes(base);
    clsChecadas c;
    c.Inicializa(&log, 1);
    crearFalla();
    coloca(c, 1, QDateTime(lunes, QTime(7, 55)));
    EXPECT_EQ(filas(1), 0);
    c.Inserta_ChecadaComedor(1, QDateTime(lunes, QTime(13, 0)), false);
    EXPECT_EQ(filas(1), 0);
    EXPECT_TRUE(boxes().prompts().contains(QStringLiteral("No se pudo insertar el registro de auditoría.")));
    quitarFalla();
    coloca(c, 1, QDateTime(lunes, QTime(7, 55)));
    EXPECT_EQ(fila(1, lunes).e1, 7551);
    EXPECT_EQ(auditoria("Aud_EmpCve=1"), 1);
}

TEST_P(ColocacionRechazos, NewDayRowsAreNotMarkedAsEdited)
{
    turno(1, "800|1700|0|0");
    empleado(1, 1);
    empleado(2, 1);
    base.PER_COMSE = "S";
    base.COM_INI = 1200, base.COM_FIN = 1600;
    ajustes(base);
    clsChecadas c;
    c.Inicializa(&log, 1);
    coloca(c, 1, QDateTime(lunes, QTime(7, 55)));                        // punch
    c.Inserta_ChecadaComedor(2, QDateTime(lunes, QTime(13, 0)), false); // canteen
    bool borrar = false;
    RutinasAsistencia::ActualizaMovimientosPermisos(lunes.addDays(1), lunes.addDays(1), 1, QDate(), 1, borrar); // permit
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]"), 3);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS] WHERE REG_MODIFICADO IS NULL"), 0);
    nRecordset rs = cnn().open("SELECT REG_MODIFICADO FROM [REGISTRO MOVIMIENTOS]");
    for (; !rs.eof(); rs.moveNext()) EXPECT_TRUE(Sql::isZeroDate(rs.toDate("REG_MODIFICADO")));
}

KV_DB_TEST_SUITE(ColocacionRechazos);
