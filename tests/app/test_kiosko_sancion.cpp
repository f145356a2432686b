// The "Falta por sanción" requests of the kiosk synchronisation on both engines: the sanction row
// and the mark of its first day, applied twice without a second row, other permits left alone,
// and the conflicting-days check it hands the employee to. Here and not among the devices
// tests because the sanction table belongs to attendance, which only the program links with
// devices.
#include "app/Arranque.h"
#include "common/TestDb.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "devices/kiosko/SincronizaKiosko.h"
#include "engine/DiasConflicto.h"

namespace {

class KioskoSancion : public kvtest::DbTest {
protected:
    void registerSchema() override { ASSERT_TRUE(Arranque::Registrar()); }
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("KIOSKOCFPS"), QStringLiteral("20")));
        ejecuta(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NTURNO, NCCTO, NDEP, NVIGENTE, NNOMI) "
                               "VALUES (101, 'PEREZ/LOPEZ/JUAN', 1, 1, 1, 1, 1)"));
        // The 5th already carries a vacation; the 6th has no day row.
        ejecuta(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, REG_TURNO, Reg_esVac) VALUES (")
                + Sql::sqlDate(dia(5)) + QStringLiteral(", 101, 1, 1)"));
        // A permit with pay on the 5th and an earlier sanction on the 4th stay as they are.
        ejecuta(QStringLiteral("INSERT INTO [REGISTRO PERMISOS] (REG_EMPCVE, REG_FECHA, REG_TIPOMOVTO, REG_Dias) VALUES (101, ")
                + Sql::sqlDate(dia(5)) + QStringLiteral(", 2, 1), (101, ") + Sql::sqlDate(dia(4)) + QStringLiteral(", 3, 1)"));
        DiasConflicto::setPresentador([this](const QList<DiasConflicto::Fila>& f) { conflictos << f; });
    }
    void TearDown() override
    {
        DiasConflicto::setPresentador({});
        DbTest::TearDown();
    }
    static QDate dia(int d) { return QDate(2024, 3, d); }
    void ejecuta(const QString& sql) { ASSERT_GE(cnn().execute(sql), 0) << sql.toStdString(); }
    static kv::kiosko::Solicitud sancion(int d, double unidades)
    {
        kv::kiosko::Solicitud s;
        s.empleado = 101;
        s.fecha = dia(d);
        s.unidades = unidades;
        s.concepto = 20;
        s.texto = QStringLiteral("Falta por sanción");
        return s;
    }
    // "day:kind:days" of every permit row of the employee.
    QStringList permisos()
    {
        QStringList out;
        for (nRecordset rs = cnn().open(QStringLiteral("SELECT REG_FECHA, REG_TIPOMOVTO, REG_Dias FROM [REGISTRO PERMISOS] "
                                                      "WHERE REG_EMPCVE = 101 ORDER BY REG_FECHA, REG_TIPOMOVTO"));
             !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1:%2:%3")
                       .arg(rs.toDate(QStringLiteral("REG_FECHA")).day())
                       .arg(rs.toLong(QStringLiteral("REG_TIPOMOVTO")))
                       .arg(rs.toLong(QStringLiteral("REG_Dias")));
        return out;
    }
    // Days whose day row carries the sanction mark.
    QList<int> sancionados()
    {
        QList<int> out;
        for (nRecordset rs = cnn().open(QStringLiteral("SELECT REG_FCH FROM [REGISTRO MOVIMIENTOS] WHERE REG_EMPCVE = 101 AND "
                                                      "Reg_esSan = 1 ORDER BY REG_FCH"));
             !rs.eof(); rs.moveNext())
            out << rs.toDate(QStringLiteral("REG_FCH")).day();
        return out;
    }
    QList<DiasConflicto::Fila> conflictos;
};

} // namespace

TEST_P(KioskoSancion, EscribeLaSancionYMarcaSuPrimerDia)
{
    const struct {
        int dia;
        double unidades;
        QStringList permisos;
        QList<int> marcados;
    } casos[] = {
        // Two days: one row of two days, the mark on the first day only; the day with a vacation
        // becomes a conflicting day.
        {5, 2, {"4:3:1", "5:2:1", "5:3:2"}, {5}},
        // Applied again with other units: the row is replaced, not doubled.
        {5, 1, {"4:3:1", "5:2:1", "5:3:1"}, {5}},
        // A day without a day row gets one, carrying the mark. Units below one count as one.
        {6, 0, {"4:3:1", "5:2:1", "5:3:1", "6:3:1"}, {5, 6}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.dia);
        conflictos.clear();
        kv::kiosko::SincronizaKiosko s;
        s.solicitudes << sancion(c.dia, c.unidades);
        ASSERT_TRUE(s.AplicarIncidencias());
        EXPECT_TRUE(s.solicitudes.first().aplicada);
        EXPECT_EQ(permisos(), c.permisos);
        EXPECT_EQ(sancionados(), c.marcados);
        // The employee's conflicting days: the 5th, with a vacation and now a sanction.
        ASSERT_EQ(conflictos.size(), 1);
        EXPECT_EQ(conflictos.first().fecha, dia(5));
        EXPECT_EQ(conflictos.first().descripcion, QStringLiteral("Vacación y sanción capturadas el mismo día"));
    }
    EXPECT_TRUE(boxes().prompts().isEmpty()) << boxes().prompts().join('|').toStdString();
}

// Not selected, or the sanction concept unset: nothing is written and the apply says so.
TEST_P(KioskoSancion, SinSeleccionOSinConceptoNoEscribeNada)
{
    for (const bool sinConcepto : {false, true}) {
        SCOPED_TRACE(sinConcepto);
        boxes().clear();
        kv::kiosko::SincronizaKiosko s;
        s.solicitudes << sancion(7, 1);
        if (sinConcepto)
            ASSERT_TRUE(RutinasAsistencia::RegisterPut(QStringLiteral("KIOSKOCFPS"), QStringLiteral("0")));
        else
            s.solicitudes.first().seleccionado = false;
        s.AplicarIncidencias();
        EXPECT_FALSE(s.solicitudes.first().aplicada);
        EXPECT_EQ(permisos(), QStringList({"4:3:1", "5:2:1"}));
        EXPECT_TRUE(sancionados().isEmpty());
        EXPECT_TRUE(conflictos.isEmpty());
        ASSERT_FALSE(boxes().prompts().isEmpty());
        EXPECT_EQ(boxes().prompts().last(), sinConcepto ? QStringLiteral("No se encontró configuración para el concepto Falta por "
                                                                          "sanción. Revise configuración.")
                                                         : QStringLiteral("No se aplicó ninguna incidencia. Revise la configuración."));
    }
}

KV_DB_TEST_SUITE(KioskoSancion);
