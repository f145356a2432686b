// Permits and sanctions: the end date, the checks of the date and days editors, and the save
// and delete of entries with their day-row marks and audit pairs.
#include "attendance/CapturaPermisos.h"
#include "attendance/Permisos.h"
#include "attendance/SchemaAttendance.h"
#include "common/TestDb.h"
#include "core/Registro.h"
#include "core/Sql.h"
#include "core/tUsuarios.h"
#include "engine/DiasConflicto.h"
#include "engine/RegistroEngine.h"

using PermisoFila = Permisos::Fila;

namespace {

// Tests permits and sanctions on two levels. The PermisosFechas tests give rows in memory to the
// end-date rule and to the checks of the two editors. The PermisosGrabar tests save, read and
// delete entries in a database and compare the three places that must agree: the entry itself, the
// flags on the rows of the days it covers, and the audit pair written when it is new. A save goes
// by the changed flags of a row and clears the row's own flag on success, so a test that edits the
// row again has to set them first.
const QDate kDia1(2024, 3, 4);

PermisoFila permisosFila(const QDate& f, int dias)
{
    PermisoFila r;
    r.fecha = f;
    r.dias = dias;
    return r;
}

// A row as the editor leaves it: new rows have every cell changed, stored ones only the days.
PermisoFila permisosNueva(const QDate& f, int dias)
{
    PermisoFila r = permisosFila(f, dias);
    r.cambiada = r.fechaCambiada = r.diasCambiados = r.finCambiado = true;
    return r;
}

} // namespace

TEST(PermisosFechas, EndDateIsStartPlusDaysLessOne)
{
    // The start counts as a day: 27 February plus 4 less 1 is 1 March in a leap year. No days, a
    // null start and Sql::zeroDate() give a null date.
    struct Caso {
        QDate inicio;
        int dias;
        QDate fin;
    } casos[] = {
        {kDia1, 1, kDia1},
        {kDia1, 5, QDate(2024, 3, 8)},
        {QDate(2024, 2, 27), 4, QDate(2024, 3, 1)}, // leap day inside
        {QDate(2024, 12, 30), 3, QDate(2025, 1, 1)},
        {kDia1, 0, QDate()},
        {QDate(), 3, QDate()},
        {Sql::zeroDate(), 3, QDate()},
    };
    for (const Caso& c : casos) EXPECT_EQ(Permisos::fechaFinal(c.inicio, c.dias), c.fin) << c.inicio.toString().toStdString() << " " << c.dias;
}

TEST(PermisosFechas, DateEditorMessagesInTheirOrder)
{
    const QDate d = kDia1;
    // The messages are compared in full and in order, so a change of wording in Permisos has to be
    // made here too.
    const QString misma = QStringLiteral("No puede capturar dos veces la misma fecha.");
    const QString ordenSan =
        QStringLiteral("La fecha que esta capturando es menor a la fecha de la última sancion capturada. Por favor verifique.");
    const QString ordenPer =
        QStringLiteral("La fecha que está capturando es menor a la fecha del último permiso sin goce capturado. Por favor verifique.");
    // Numbers behind the own-entry cases: 5 days from 4 March end on the 8th, so the 6th is inside
    // and the 8th is the end, each with its own message. A sanction on the 4th against rows of the
    // 7th, 4th and 10th gives the same-date message once and the order message twice, one for each
    // later row.
    struct Caso {
        const char* nombre;
        int tipo;
        QList<PermisoFila> filas; // the edited row is the last one
        QList<PermisoFila> otra;
        QDate fecha;
        QStringList mensajes;
    } casos[] = {
        {"free date", Permisos::SinGoce, {permisosFila(d, 2), PermisoFila()}, {permisosFila(d.addDays(10), 1)}, d.addDays(5), {}},
        // Without pay: the same date ends the whole check, even with a conflict in the other grid
        // and an earlier row above.
        {"without pay, same date",
         Permisos::SinGoce,
         {permisosFila(d.addDays(5), 1), permisosFila(d, 1), PermisoFila()},
         {permisosFila(d, 3)},
         d,
         {misma}},
        {"without pay, inside its own entry",
         Permisos::SinGoce,
         {permisosFila(d, 5), PermisoFila()},
         {},
         d.addDays(2),
         {QStringLiteral("La fecha inicio está dentro de los días de vacación del día 04/03/2024. Por favor verifique.")}},
        {"without pay, on the end of its own entry",
         Permisos::SinGoce,
         {permisosFila(d, 5), PermisoFila()},
         {},
         d.addDays(4),
         {QStringLiteral("La fecha de inicio coincide con la fecha final de la vacación capturada el día 04/03/2024. Por favor "
                         "verifique.")}},
        {"without pay, same start as a permit with pay",
         Permisos::SinGoce,
         {permisosFila(d.addDays(9), 1), PermisoFila()},
         {permisosFila(d, 3)},
         d,
         {QStringLiteral("La fecha de inicio ya está capturada en los permisos con goce.")}},
        {"without pay, on the end of a permit with pay",
         Permisos::SinGoce,
         {PermisoFila()},
         {permisosFila(d, 3)},
         d.addDays(2),
         {QStringLiteral("La fecha de inicio está considerada como la fecha final del permiso con goce del día 04/03/2024. Por "
                         "favor verifique.")}},
        {"with pay, inside a permit without pay",
         Permisos::ConGoce,
         {PermisoFila()},
         {permisosFila(d, 3)},
         d.addDays(1),
         {QStringLiteral("La fecha inicio está dentro de los días del permiso sin goce del día 04/03/2024. Por favor verifique.")}},
        // With pay and sanctions: the same date does not end the check; the later steps run.
        {"with pay, same date and inside a permit without pay",
         Permisos::ConGoce,
         {permisosFila(d, 1), PermisoFila()},
         {permisosFila(d.addDays(-1), 3)},
         d,
         {misma, QStringLiteral("La fecha inicio está dentro de los días del permiso sin goce del día 03/03/2024. Por favor "
                                "verifique.")}},
        {"sanction, same date then two later rows above",
         Permisos::Sancion,
         {permisosFila(d.addDays(3), 1), permisosFila(d, 1), permisosFila(d.addDays(6), 1), PermisoFila()},
         {},
         d,
         {misma, ordenSan, ordenSan}},
        // A sanction inside another one's days is not a same-date clash.
        {"sanction inside another", Permisos::Sancion, {permisosFila(d, 5), PermisoFila()}, {}, d.addDays(6), {}},
        {"with pay, earlier than two rows above",
         Permisos::ConGoce,
         {permisosFila(d, 1), permisosFila(d.addDays(2), 1), PermisoFila()},
         {},
         d.addDays(-1),
         {ordenPer, ordenPer}},
    };
    for (const Caso& c : casos) {
        // Row numbers count from 1, so the size of the list names its last row, the one being
        // edited.
        const QStringList m = Permisos::validarFecha(c.tipo, c.filas, int(c.filas.size()), c.otra, c.fecha);
        EXPECT_EQ(m, c.mensajes) << c.nombre << ": " << m.join(QLatin1Char('|')).toStdString();
    }
}

TEST(PermisosFechas, TheEditedRowIsNotComparedWithItself)
{
    // Row 1 is checked against a list that holds only row 1; if it were not left out, its own
    // start would give the same-date message.
    const QList<PermisoFila> filas{permisosFila(kDia1, 3)};
    EXPECT_TRUE(Permisos::validarFecha(Permisos::SinGoce, filas, 1, {}, kDia1).isEmpty());
    QString m;
    EXPECT_TRUE(Permisos::validarDias(Permisos::SinGoce, filas, 1, kDia1, 9, &m));
}

TEST(PermisosFechas, DaysEditorRefusesAnEndOverAnotherEntry)
{
    const QDate d = kDia1;
    const QString choque =
        QStringLiteral("La fecha de final es mayor o igual a la fecha de incio de la incidencia del día 08/03/2024. Por favor verifique.");
    // Row 1 covers 8 and 9 March and the typed entry starts on the 4th. Four days end on the 7th,
    // before it; five end on the 8th, which a permit without pay may not reach but one with pay
    // may; six end on the 9th and cover row 1 whole.
    struct Caso {
        const char* nombre;
        int tipo;
        int dias;
        bool acepta;
        QString mensaje;
    } casos[] = {
        {"ends before the next entry", Permisos::SinGoce, 4, true, {}},
        {"without pay: reaches the next entry's start", Permisos::SinGoce, 5, false, choque},
        {"with pay: reaches into it without covering it", Permisos::ConGoce, 5, true, {}},
        {"with pay: covers it whole", Permisos::ConGoce, 6, false, choque},
        {"sanction: covers it whole", Permisos::Sancion, 20, false, choque},
        {"no days", Permisos::SinGoce, 0, false, {}},
        {"more than two digits", Permisos::ConGoce, 100, false, {}},
    };
    // The entry being typed is row 2, starting on d; row 1 starts on d + 4 and lasts 2 days.
    const QList<PermisoFila> filas{permisosFila(d.addDays(4), 2), permisosFila(d, 1)};
    for (const Caso& c : casos) {
        // Starts with a text so that the comparison also proves that the message is emptied when
        // there is nothing to say, as for 0 and 100 days, refused without a text.
        QString m = QStringLiteral("x");
        EXPECT_EQ(Permisos::validarDias(c.tipo, filas, 2, d, c.dias, &m), c.acepta) << c.nombre;
        EXPECT_EQ(m, c.mensaje) << c.nombre;
    }
}

// Saves and deletes on a database as user 1, with helpers that read back the flags of the day
// rows.
class PermisosGrabar : public kvtest::DbTest {
protected:
    void registerSchema() override
    {
        DbTest::registerSchema();
        kv::Registro r;
        kv::engine::registrar(r);
        kv::schema::registerAttendance(r.tablas());
    }
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped()) return;
        kvtest::usuariosConDerechos(cnn());
        // Set without opening a session: the audit and log rows take their user from here, and the
        // capture label turns it into ADMIN.
        Usuario().USER_ID = 1;
        Permisos::registraCoberturas();
    }
    void TearDown() override
    {
        Usuario().USER_ID = 0;
        DbTest::TearDown();
    }
    // 0 passes, as creating a trigger touches no rows. A failed ASSERT leaves only this helper,
    // and the calling test goes on.
    void exec(const QString& sql) { ASSERT_GE(cnn().execute(sql), 0) << sql.toStdString() << cnn().lastError().description.toStdString(); }
    long contar(const QString& sql, const QVariantList& p = {}) { return long(cnn().scalar(sql, p).toLongLong()); }
    // The flag of the day row, -1 when the day has no row.
    int marca(long emp, const QDate& d, const char* col)
    {
        // A column name cannot be a bound parameter, so it goes into the text; employee and date
        // stay bound.
        const QVariant v = cnn().scalar(QStringLiteral("SELECT %1 FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_FCH = ?")
                                            .arg(QString::fromLatin1(col)),
                                        {qlonglong(emp), Sql::fechaParam(d)});
        return v.isValid() ? v.toInt() : -1;
    }
    QList<int> marcas(long emp, const QDate& desde, int dias, const char* col)
    {
        QList<int> out;
        for (int i = 0; i < dias; ++i) out << marca(emp, desde.addDays(i), col);
        return out;
    }
    // The rows go in by reference because the save writes back to them: it clears cambiada and
    // sets finGuardado.
    bool grabar(long emp, int tipo, QList<PermisoFila>& filas) { return Permisos::grabarFilas(emp, tipo, filas); }
};

TEST_P(PermisosGrabar, NewEntryWritesTheRowMarksAndOneAuditPair)
{
    // Both kinds of permit mark the same column and sanctions have their own. audFecha is the
    // audit code of the date; the code after it is that of the days, as in 85 and 86.
    struct Caso {
        int tipo;
        const char* flag;
        int audFecha;
    } casos[] = {{Permisos::SinGoce, "Reg_esPer", 85}, {Permisos::ConGoce, "Reg_esPer", 87}, {Permisos::Sancion, "Reg_esSan", 89}};
    long emp = 10;
    for (const Caso& c : casos) {
        ++emp;
        // A day row already there keeps its other columns.
        exec(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, REG_ENTRADA1) VALUES (%1, %2, 7, 8002)")
                 .arg(Sql::sqlDate(kDia1.addDays(1)))
                 .arg(emp));
        QList<PermisoFila> filas{permisosNueva(kDia1, 3)};
        ASSERT_TRUE(grabar(emp, c.tipo, filas)) << c.tipo;
        EXPECT_FALSE(filas[0].cambiada);
        EXPECT_EQ(filas[0].finGuardado, kDia1.addDays(2));
        EXPECT_EQ(contar("SELECT REG_Dias FROM [REGISTRO PERMISOS] WHERE REG_EMPCVE = ? AND REG_TIPOMOVTO = ?", {qlonglong(emp), c.tipo}), 3);
        // Read from the day before to the day after: 4 to 6 March are marked, and the -1 at both
        // ends shows that no row was made outside the entry.
        EXPECT_EQ(marcas(emp, kDia1.addDays(-1), 5, c.flag), (QList<int>{-1, 1, 1, 1, -1})) << c.tipo;
        // The row of 5 March is found again by its 8002 with turn 7, so the save updated it and
        // did not replace it.
        EXPECT_EQ(contar("SELECT REG_TURNO FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = ? AND REG_ENTRADA1 = 8002", {qlonglong(emp)}), 7);
        nRecordset rs = cnn().open(QStringLiteral("SELECT Aud_TipoMov, Aud_Valor, Aud_FechaProc, Aud_Usuario FROM [MOVIMIENTOS AUDITORIA] "
                                                  "WHERE Aud_EmpCve = ? ORDER BY Aud_TipoMov"),
                                   {qlonglong(emp)});
        QStringList aud;
        for (; !rs.eof(); rs.moveNext())
            aud << QStringLiteral("%1 %2 %3 %4")
                       .arg(rs.toLong("Aud_TipoMov"))
                       .arg(rs.text("Aud_Valor"), rs.toDate("Aud_FechaProc").toString(Qt::ISODate))
                       .arg(rs.toLong("Aud_Usuario"));
        // Code, value, processed date and user: for a permit without pay, 85 with the start and 86
        // with the 3 days, both dated at the start of the entry.
        EXPECT_EQ(aud, (QStringList{QStringLiteral("%1 04/03/2024 2024-03-04 1").arg(c.audFecha),
                                    QStringLiteral("%1 3 2024-03-04 1").arg(c.audFecha + 1)}));
    }
}

TEST_P(PermisosGrabar, ChangingTheDaysOfAStoredEntryMovesItsMarksAndWritesNoAudit)
{
    QList<PermisoFila> filas{permisosNueva(kDia1, 5)};
    ASSERT_TRUE(grabar(1, Permisos::ConGoce, filas));
    filas = Permisos::leer(1, Permisos::ConGoce);
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0].finGuardado, kDia1.addDays(4));

    // Shortened to 3: days 4 and 5 released, 1 to 3 kept.
    filas[0].dias = 3;
    // The flags are raised as the editor would for a change of days; fechaCambiada is not set
    // because the date is kept.
    filas[0].cambiada = filas[0].diasCambiados = filas[0].finCambiado = true;
    ASSERT_TRUE(grabar(1, Permisos::ConGoce, filas));
    // The end moves from 8 to 6 March: the days given up keep their row with a 0, unlike a day
    // never marked, which has none.
    EXPECT_EQ(marcas(1, kDia1, 5, "Reg_esPer"), (QList<int>{1, 1, 1, 0, 0}));
    // Lengthened to 6: every day marked again.
    filas[0].dias = 6;
    filas[0].cambiada = filas[0].diasCambiados = filas[0].finCambiado = true;
    ASSERT_TRUE(grabar(1, Permisos::ConGoce, filas));
    EXPECT_EQ(marcas(1, kDia1, 7, "Reg_esPer"), (QList<int>{1, 1, 1, 1, 1, 1, -1}));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO PERMISOS]"), 1);
    EXPECT_EQ(contar("SELECT REG_Dias FROM [REGISTRO PERMISOS]"), 6);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]"), 2);
}

// A sanction and a permit of one employee on one date are told apart by type, in the table and in
// leer, and each sets its own flag.
TEST_P(PermisosGrabar, APermitAndASanctionMayStartTheSameDay)
{
    QList<PermisoFila> p{permisosNueva(kDia1, 2)}, s{permisosNueva(kDia1, 1)};
    ASSERT_TRUE(grabar(1, Permisos::SinGoce, p));
    ASSERT_TRUE(grabar(1, Permisos::Sancion, s));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO PERMISOS] WHERE REG_EMPCVE = 1"), 2);
    EXPECT_EQ(marca(1, kDia1, "Reg_esPer"), 1);
    EXPECT_EQ(marca(1, kDia1, "Reg_esSan"), 1);
    EXPECT_EQ(Permisos::leer(1, Permisos::SinGoce).size(), 1);
    EXPECT_EQ(Permisos::leer(1, Permisos::Sancion).size(), 1);
    EXPECT_TRUE(Permisos::leer(1, Permisos::ConGoce).isEmpty());
}

TEST_P(PermisosGrabar, DeletingAPermitKeepsTheMarkWhereAnotherStillCovers)
{
    // One covers 4 to 7 March and the other 6 to 9. grabarFilas stores the overlap without
    // complaint; refusing it is left to validarFecha and validarDias.
    QList<PermisoFila> con{permisosNueva(kDia1, 4)}, sin{permisosNueva(kDia1.addDays(2), 4)};
    ASSERT_TRUE(grabar(1, Permisos::ConGoce, con));
    ASSERT_TRUE(grabar(1, Permisos::SinGoce, sin));
    ASSERT_TRUE(Permisos::borrar(1, Permisos::ConGoce, kDia1, 4));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO PERMISOS] WHERE REG_TIPOMOVTO = 2"), 0);
    // Only the 4th and 5th are released; the 6th and 7th keep the shared flag on account of the
    // second permit.
    EXPECT_EQ(marcas(1, kDia1, 6, "Reg_esPer"), (QList<int>{0, 0, 1, 1, 1, 1}));
    // Shortening the one that remains releases only what nothing else covers.
    ASSERT_TRUE(Permisos::borrar(1, Permisos::SinGoce, kDia1.addDays(2), 4));
    EXPECT_EQ(marcas(1, kDia1, 6, "Reg_esPer"), (QList<int>{0, 0, 0, 0, 0, 0}));
}

TEST_P(PermisosGrabar, ShorteningReleasesNoDayAnotherEntryStillCovers)
{
    QList<PermisoFila> con{permisosNueva(kDia1, 5)}, sin{permisosNueva(kDia1.addDays(4), 2)};
    ASSERT_TRUE(grabar(1, Permisos::ConGoce, con));
    ASSERT_TRUE(grabar(1, Permisos::SinGoce, sin));
    // The list of the first save is used again without a new read, with the finGuardado it left.
    // The permit gives up 6 to 8 March, but the 8th stays marked because the other one starts
    // there.
    con[0].dias = 2;
    con[0].cambiada = con[0].diasCambiados = true;
    ASSERT_TRUE(grabar(1, Permisos::ConGoce, con));
    EXPECT_EQ(marcas(1, kDia1, 6, "Reg_esPer"), (QList<int>{1, 1, 0, 0, 1, 1}));
}

TEST_P(PermisosGrabar, AFailedAuditRowLeavesNothingOfTheRow)
{
    // 86 is the days half of the audit pair for a permit without pay; the trigger refuses that row
    // alone, and the entry, the marks and the 85 row have to go with it.
    if (db().engine() == kvtest::Engine::Sqlite) {
        exec(QStringLiteral("CREATE TRIGGER permisos_rechaza BEFORE INSERT ON [MOVIMIENTOS AUDITORIA] WHEN NEW.Aud_TipoMov = 86 "
                            "BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    } else {
        // PostgreSQL takes a trigger's code from a function, and a quoted table name keeps its
        // case there, so it is written in lower case as the table exists.
        exec(QStringLiteral("CREATE FUNCTION permisos_rechaza() RETURNS trigger AS $$ BEGIN IF NEW.aud_tipomov = 86 THEN "
                            "RAISE EXCEPTION 'rechazado'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        exec(QStringLiteral("CREATE TRIGGER permisos_rechaza BEFORE INSERT ON \"movimientos auditoria\" FOR EACH ROW "
                            "EXECUTE FUNCTION permisos_rechaza()"));
    }
    QList<PermisoFila> filas{permisosNueva(kDia1, 3), permisosNueva(kDia1.addDays(10), 1)};
    EXPECT_FALSE(grabar(1, Permisos::SinGoce, filas));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO PERMISOS]"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO MOVIMIENTOS]"), 0);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [MOVIMIENTOS AUDITORIA]"), 0);
    // Both rows stay to be saved.
    EXPECT_TRUE(filas[0].cambiada);
    EXPECT_TRUE(filas[1].cambiada);
}

TEST_P(PermisosGrabar, AFailedReleaseKeepsTheEntry)
{
    QList<PermisoFila> filas{permisosNueva(kDia1, 2)};
    ASSERT_TRUE(grabar(1, Permisos::Sancion, filas));
    // Created after the save, and for updates only: taking a mark away is an update of the day
    // row, and this makes it fail within the delete.
    if (db().engine() == kvtest::Engine::Sqlite) {
        exec(QStringLiteral("CREATE TRIGGER permisos_libera BEFORE UPDATE ON [REGISTRO MOVIMIENTOS] "
                            "BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    } else {
        exec(QStringLiteral("CREATE FUNCTION permisos_libera() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'rechazado'; END $$ "
                            "LANGUAGE plpgsql"));
        exec(QStringLiteral("CREATE TRIGGER permisos_libera BEFORE UPDATE ON \"registro movimientos\" FOR EACH ROW "
                            "EXECUTE FUNCTION permisos_libera()"));
    }
    EXPECT_FALSE(Permisos::borrar(1, Permisos::Sancion, kDia1, 2));
    // The entry goes or stays together with its marks; losing only the entry would leave days
    // marked with nothing behind them.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [REGISTRO PERMISOS] WHERE REG_TIPOMOVTO = 3"), 1);
    EXPECT_EQ(marcas(1, kDia1, 2, "Reg_esSan"), (QList<int>{1, 1}));
}

TEST_P(PermisosGrabar, CaptureLabelNamesTheUserOfTheNewestPair)
{
    EXPECT_TRUE(Permisos::capturadoPor(1, kDia1).isEmpty());
    QList<PermisoFila> filas{permisosNueva(kDia1, 2)};
    ASSERT_TRUE(grabar(1, Permisos::SinGoce, filas));
    const QString l = Permisos::capturadoPor(1, kDia1);
    // The label gives the day of the capture, which is today, and not the date of the permit in
    // 2024.
    EXPECT_TRUE(l.startsWith(QStringLiteral("Capturado el ") + QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")))) << l.toStdString();
    EXPECT_TRUE(l.endsWith(QStringLiteral(" Por: ADMIN"))) << l.toStdString();
    // A permit with pay is not a capture of the label's kind.
    QList<PermisoFila> con{permisosNueva(kDia1.addDays(5), 2)};
    ASSERT_TRUE(grabar(1, Permisos::ConGoce, con));
    EXPECT_TRUE(Permisos::capturadoPor(1, kDia1.addDays(5)).isEmpty());
}

TEST_P(PermisosGrabar, ProcessLogRowOfASave)
{
    // The first argument lands in INFO4 and the second in INFO1; the user comes from USER_ID.
    ASSERT_TRUE(Permisos::bitacora(42, 0));
    ASSERT_TRUE(Permisos::bitacora(42, 1));
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE TIPO = 14 AND INFO4 = 42 AND USUARIO_ID = 1"), 2);
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE TIPO = 14 AND INFO1 = 1"), 1);
}

TEST_P(PermisosGrabar, ASaveWithChangesLooksForCollidingDays)
{
    QStringList vistos;
    // Receives the collisions in place of a display; it holds a reference to vistos, so it must be
    // removed before the test returns.
    DiasConflicto::setPresentador([&vistos](const QList<DiasConflicto::Fila>& filas) {
        for (const DiasConflicto::Fila& f : filas) vistos << f.fecha.toString(Qt::ISODate) + QLatin1Char(' ') + f.descripcion;
    });
    CapturaPermisos::Rejillas r;
    r.sinGoce = {permisosNueva(kDia1, 2)};
    r.sanciones = {permisosNueva(kDia1.addDays(1), 1)};
    EXPECT_TRUE(CapturaPermisos::Grabar(1, r, true));
    EXPECT_EQ(vistos, QStringList{QStringLiteral("2024-03-05 Sanción y permiso capturadas el mismo día")});
    // Each grid wrote its process-log row: permits and sanctions, and partial absences.
    EXPECT_EQ(contar("SELECT COUNT(*) FROM [Auditoria Procesos] WHERE TIPO = 14 AND INFO4 = 1"), 2);
    // Nothing changed: no check.
    vistos.clear();
    // The collision is still in the table; the false alone, meaning no changes, leaves the check
    // out.
    EXPECT_TRUE(CapturaPermisos::Grabar(1, r, false));
    EXPECT_TRUE(vistos.isEmpty());
    // Reached even after a failed check, because the test uses only EXPECT.
    DiasConflicto::setPresentador({});
}

KV_DB_TEST_SUITE(PermisosGrabar);
