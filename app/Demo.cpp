#include "app/Demo.h"

#include "app/Empresas.h"
#include "bench/generator/GeneradorEmpresa.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/clsIni.h"
#include "devices/Relojes.h"
#include "devices/SimClock.h"

#include <QApplication>
#include <QInputDialog>
#include <QProgressDialog>

namespace Demo {
namespace {
const QString kNombre = QStringLiteral("Demostración");
const QString kTituloDemo = QStringLiteral("Kronvale");
const QString kDireccionReloj = QStringLiteral("192.168.1.201");
constexpr int kEmpleados = 300;
} // namespace

// The demo's clock: a Bionet reader on the simulated network, with the employees as its users.
void ConectarReloj()
{
    auto reloj = kv::devices::SimClockNet::find(kDireccionReloj);
    if (!reloj) reloj = kv::devices::SimClockNet::add(kDireccionReloj);
    for (int emp = 1; emp <= kEmpleados; ++emp) {
        reloj->users[emp].id = emp;
        reloj->users[emp].card = emp;
    }
}

bool EscribirReloj()
{
    Relojes::ConfigReloj c;
    c.tipo = 5;
    c.clave = 1;
    c.descripcion = QStringLiteral("Reloj de la entrada principal");
    c.serie = QStringLiteral("SIM-0001");
    c.password = QStringLiteral("0");
    c.puerto = 4370;
    c.velocidad = 115200;
    c.ip = kDireccionReloj;
    c.limite = 50000;
    return Relojes::GuardarConfigReloj(c, true);
}

bool Preparar()
{
    ConectarReloj();
    clsIni menu;
    menu.ReadFile();
    if (menu.Find(kNombre)) return true;
    bool ok = false;
    const QString pw = QInputDialog::getText(nullptr, kTituloDemo,
                                             QStringLiteral("Contraseña para el usuario ADMINISTRADOR de la empresa de demostración:"),
                                             QLineEdit::Password, QString(), &ok);
    if (!ok || pw.isEmpty()) return false;
    Empresas::Datos d;
    d.nombre = kNombre;
    d.servidor = 1;
    QString error;
    if (!Empresas::AgregarEmpresa(menu, d, QStringLiteral("ADMINISTRADOR"), pw, error)) {
        kv::MsgBox(error, kv::vbCritical, kTituloDemo);
        return false;
    }
    // Catalogues, employees, the clock and this month's placed punches.
    nConnection c;
    if (!c.openSqlite(d.baseDatos, false, true)) {
        kv::MsgBox(QStringLiteral("No se pudo abrir la empresa de demostración: ") + c.lastError().description, kv::vbCritical, kTituloDemo);
        return false;
    }
    kv::setCompanyConnection(&c);
    QProgressDialog avance(QStringLiteral("Creando la empresa de demostración…"), QString(), 0, 0);
    avance.setWindowTitle(kTituloDemo);
    avance.setWindowModality(Qt::ApplicationModal);
    avance.setMinimumDuration(0);
    avance.setValue(0);
    QCoreApplication::processEvents();
    const bool cargado = EscribirReloj() && kvbench::cargaDemo(kvbench::empresaDemo(kEmpleados), [&avance](int hecho, int total) {
                             avance.setLabelText(QStringLiteral("Colocando las checadas del día %1 de %2…").arg(hecho).arg(total));
                             avance.setMaximum(total);
                             avance.setValue(hecho);
                             QCoreApplication::processEvents();
                         });
    avance.close();
    kv::setCompanyConnection(nullptr);
    c.close();
    if (!cargado) kv::MsgBox(QStringLiteral("La empresa de demostración quedó sin datos completos."), kv::vbExclamation, kTituloDemo);
    return true;
}

} // namespace Demo
