#pragma once
// The verification listings' fixture: every table the listings read, the users with rights of
// the test database (user 3 sees cost centre 1, department 1 of payroll type 1 and not employee
// 3), a session as user 1, and the printed text read back from the printer or its PDF.
#include "attendance/SchemaAttendance.h"
#include "common/PdfText.h"
#include "common/TestDb.h"
#include "controls/NewModule.h"
#include "controls/nConnection.h"
#include "core/Registro.h"
#include "core/SchemaFrame.h"
#include "core/Sql.h"
#include "core/sPrinter.h"
#include "core/tConfigEmpresa.h"
#include "core/tUsuarios.h"
#include "engine/RegistroEngine.h"
#include "payroll/SchemaPayroll.h"
#include "personnel/SchemaPersonnel.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

namespace kvtest {

class VerifTest : public DbTest {
protected:
    void registerSchema() override
    {
        DbTest::registerSchema();
        kv::schema::registerFrame(kv::schema::catalogue());
        kv::Registro r;
        kv::engine::registrar(r);
        kv::schema::registerPersonnel(kv::schema::catalogue());
        kv::schema::registerAttendance(kv::schema::catalogue());
        kv::schema::registerPayroll(kv::schema::catalogue());
    }
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        NewModule::shared().gCnn = &cnn();
        sPrinter::setPreviewHandler([](sPrinter&) {});
        usuariosConDerechos(cnn());
        ConfigEmpresa().CCDP_FMTO = QStringLiteral("99 99");
        sesion(1);
    }
    void TearDown() override
    {
        Usuario().USUARIO_CLOSE();
        ConfigEmpresa().TIPOPERMISOS = 0;
        kv::printer().setCancelado(false);
        sPrinter::setPreviewHandler({});
        NewModule::shared().gCnn = nullptr;
        DbTest::TearDown();
    }
    void sesion(int usuario)
    {
        Usuario().USUARIO_CLOSE();
        ASSERT_TRUE(Usuario().USUARIO_OPEN(usuario));
    }
    void exec(const QString& sql, const QVariantList& params = {})
    {
        ASSERT_GE(cnn().execute(sql, params), 0) << sql.toStdString() << " : " << cnn().lastError().description.toStdString();
    }
    // An active employee of payroll type 1, cost centre 1 and department 1; extra columns
    // override those (column -> value).
    void empleado(long ntrab, const QString& nombre, const QVariantMap& extra = {})
    {
        QVariantMap v {{QStringLiteral("NTRAB"), qlonglong(ntrab)}, {QStringLiteral("NNOM"), nombre},
                       {QStringLiteral("NVIGENTE"), 1},             {QStringLiteral("NNOMI"), 1},
                       {QStringLiteral("NCCTO"), 1},                {QStringLiteral("NDEP"), 1},
                       {QStringLiteral("NTURNO"), 1},               {QStringLiteral("NPUESTO_DESC"), QStringLiteral("OPERADOR")}};
        for (auto it = extra.begin(); it != extra.end(); ++it) v[it.key()] = it.value();
        QStringList cols, marks;
        QVariantList vals;
        for (auto it = v.begin(); it != v.end(); ++it) {
            cols << it.key();
            marks << QStringLiteral("?");
            vals << it.value();
        }
        exec(QStringLiteral("INSERT INTO [CATALOGO EMPLEADOS] (%1) VALUES (%2)").arg(cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
             vals);
    }
    // Cost centres 1 (departments 1, 2, 12) and 2 (department 1), and five employees: 1 in 1/1
    // with additional data 0003, 2 in 1/2 with 0030, 3 terminated in 1/1, 4 in 2/1, 5 in 1/12.
    // User 3 sees only cost centre 1, department 1, and not employee 3.
    void plantilla()
    {
        exec(QStringLiteral("INSERT INTO [Catalogo Centros de Costos] (CCTO_ID, NIVEL, ICDNOM, CSUPERVI) VALUES "
                            "('02', 1, 'OFICINAS', 'SSN'), ('02 01', 2, 'VENTAS', 'SSN'), ('01 12', 2, 'EMBARQUES', 'SSN')"));
        empleado(1, QStringLiteral("ALBA/RUIZ/ANA"), {{QStringLiteral("NDATOS_ADICIONALES"), QStringLiteral("0003")}});
        empleado(2, QStringLiteral("BRAVO/SOTO/LUIS"), {{QStringLiteral("NDEP"), 2}, {QStringLiteral("NDATOS_ADICIONALES"), QStringLiteral("0030")}});
        empleado(3, QStringLiteral("CRUZ/PAZ/EVA"), {{QStringLiteral("NVIGENTE"), 0}});
        empleado(4, QStringLiteral("DIAZ/MORA/IVAN"), {{QStringLiteral("NCCTO"), 2}});
        empleado(5, QStringLiteral("ESPINO/LARA/OSCAR"), {{QStringLiteral("NDEP"), 12}});
    }
    // Every printed line of the document as the printer holds it, headings included.
    QStringList lineas()
    {
        QStringList l;
        for (int i = 0; i < kv::printer().Paginas(); ++i) l << kv::printer().TextoPagina(i);
        return l;
    }
    // The lines holding a text.
    QStringList con(const QString& texto)
    {
        return lineas().filter(texto);
    }
    // The document saved as PDF and read back.
    QString pdf(const QString& nombre)
    {
        const QString file = m_dir.filePath(nombre + QStringLiteral(".pdf"));
        EXPECT_TRUE(kv::printer().GuardarPDF(file));
        return pdfText(file);
    }
    QTemporaryDir m_dir;
};

} // namespace kvtest
