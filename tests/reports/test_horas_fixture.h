#pragma once
// The database fixture of the hours listings: every schema their bodies read, shifts, and the
// session left clean after each test.
#include "common/PdfText.h"
#include "common/Reportes.h"
#include "core/sPrinter.h"
#include "payroll/PrenominaFixture.h"

#include <QTemporaryDir>

namespace kvtest {

// The pre-payroll fixture reads every schema the listings read too. Shift 1 from 08:00 to 17:00
// every day; employees 1 and 2 in cost centre 1 (departments 1 and 2) and 4 in cost centre 2,
// resting on weekends, payroll 1; user 3 supervises employee 1 only.
class HorasDbTest : public PrenominaDbTest {
protected:
    int m_pdfs = 0;
    void SetUp() override
    {
        PrenominaDbTest::SetUp();
        if (IsSkipped()) return;
        sPrinter::setPreviewHandler([](sPrinter&) {});
        turno(1, QStringLiteral("0800|1700||"));
        ajustes({"TURNO_POR=E"});
        empleado(1, "PEREZ/LUIS", 1, 1, 3);
        empleado(2, "GOMEZ/ANA", 1, 2, 9);
        empleado(4, "DIAZ/EVA", 2, 1, 9);
        m_pdfs = 0;
    }
    void TearDown() override
    {
        sPrinter::setPreviewHandler({});
        PrenominaDbTest::TearDown();
    }
    // The lines of a text holding parte, their blanks simplified.
    static QStringList lineas(const QString& t, const QString& parte)
    {
        QStringList r;
        for (const QString& l : t.split(QLatin1Char('\n')))
            if (l.contains(parte)) r << l.simplified();
        return r;
    }
    // The program printer's document as PDF, kept under the test's name where KRONVALE_REPORTES
    // says (a run's second document and later get a number); its text.
    QString textoPdf(const QTemporaryDir& dir, bool keepLayout = true)
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        QString nombre = QStringLiteral("horas-%1").arg(QString::fromLatin1(info->name())).replace(QLatin1Char('/'), QLatin1Char('-'));
        if (m_pdfs++ > 0) nombre += QLatin1Char('-') + QString::number(m_pdfs);
        const QString file = kvtest::guardarReporte(dir, nombre + QStringLiteral(".pdf"));
        EXPECT_FALSE(file.isEmpty());
        return kvtest::pdfText(file, keepLayout);
    }
    void empleado(long n, const char* nombre, int cc, int dep, int supervisor)
    {
        exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (NTRAB, NNOM, NVIGENTE, NCCTO, NDEP, NNOMI, NTURNO, NDIASDESC, MOVTOS, "
                            "NSUP1, NNOVALIDAR, NGRUPOS) VALUES (?, ?, 1, ?, ?, 1, 1, 'NNNNNSS', ?, ?, 0, 'SN')"),
             {qlonglong(n), QString::fromLatin1(nombre), cc, dep, altaEnero2020(), supervisor});
    }
    // A shift with the same day every weekday: "HHMM|HHMM|HHMM|HHMM" (entry, exit, meal exit,
    // meal return; empty meal slots for a continuous day).
    void turno(int clave, const QString& dia, int tolerancia = 0)
    {
        QString horario;
        for (int i = 0; i < 7; ++i) horario += QStringLiteral(",'") + dia + QLatin1Char('\'');
        exec(QStringLiteral("INSERT INTO [CATALOGO TURNOS] (Clave,Nombre,Tolerancia,Lunes,Martes,Miercoles,Jueves,Viernes,Sabado,Domingo) "
                            "VALUES (%1,'T%1',%2")
                 .arg(clave)
                 .arg(tolerancia)
             + horario + QLatin1Char(')'));
    }
    // Company settings as "ID=VALUE", read again.
    void ajustes(std::initializer_list<const char*> lista)
    {
        for (const char* s : lista) {
            const QStringList p = QString::fromLatin1(s).split(QLatin1Char('='));
            exec(QStringLiteral("DELETE FROM [CONFIGURACION DE EMPRESA] WHERE ID = ?"), {p[0]});
            exec(QStringLiteral("INSERT INTO [CONFIGURACION DE EMPRESA] (ID, VALOR) VALUES (?, ?)"), {p[0], p[1]});
        }
        ConfigEmpresa().Leer(true);
        cParametrosMotor::olvidar();
    }
};

} // namespace kvtest
