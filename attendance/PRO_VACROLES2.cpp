#include "attendance/PRO_VACROLES2.h"

#include "attendance/CapturaVacaciones.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/tCatClasesLaborales.h"
#include "core/tConfigEmpresa.h"
#include "core/tEthernet.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace RV = RolesVacaciones;
namespace CV = CapturaVacaciones;

namespace {

struct VacrolesColumna {
    const char* titulo;
    int ancho;
};
const VacrolesColumna kVacrolesCols[] = {
    {"Año", 45},       {"Periodo 1", 60}, {"D/P", 35},       {"Rol no.", 50},      {"S/20", 40},        {"Comp.", 45},
    {"        Usuario", 0}, {"Fecha mod", 0}, {"Marca modificado auditoria", 0}, {" M", 25}, {"Estatus", 70},
    {"Quincena", 60},  {"Comentario", 250}, {"DP1", 0},        {"S20Num1", 0},       {"ComNum1", 0},      {"EstatusNum", 0},
    {"Consecutivo", 0}};

QString vacrolesSiNo(int v)
{
    return v == 1 ? QStringLiteral("Sí") : v == 2 ? QStringLiteral("No") : QString();
}

int vacrolesNumSiNo(const QString& t)
{
    return t.trimmed().startsWith(QLatin1Char('S'), Qt::CaseInsensitive) ? 1 : 2;
}

} // namespace

PRO_VACROLES2::PRO_VACROLES2(QWidget* parent) : QWidget(parent), m_clases(new tCatClasesLaborales)
{
    setObjectName(QStringLiteral("PRO_VACROLES2"));
    setWindowTitle(QStringLiteral("VACACIONES"));
    m_clases->Leer();
    ui::Constructor b(this);
    ntxtEmpCve = b.texto(this, {"ntxtEmpCve", nText::Catalogos, "Clave empleado:", 1300, 0, 0, 2500, 9});
    ntxtEmpCve->setCatalogo(QStringLiteral("EMPLEADOS"));
    nLabel3 = b.etiqueta(this, {"nLabel3", ""});
    lbVigente = b.etiqueta(this, {"lbVigente", "BAJA"});
    lblCtos = b.etiqueta(this, {"lblCtos", "CCtos.: "});
    lblDepto = b.etiqueta(this, {"lblDepto", "Depto.: "});
    ntxtFA = b.texto(this, {"ntxtFA", nText::fecha, "Ingresó en:", 1000, 0, 0, 2300});
    ntxtFB = b.texto(this, {"ntxtFB", nText::fecha, "Baja en:", 1000, 0, 0, 2300});
    nText1 = b.texto(this, {"nText1", nText::numeros, "Clase", 600, 0, 0, 1100, 2});
    for (nText* t : {ntxtFA, ntxtFB, nText1}) t->setEnabledProperty(false);
    lblAnt = b.etiqueta(this, {"lblAnt", ""});
    lblDiasVacaciones = b.etiqueta(this, {"lblDiasVacaciones", ""});
    lblUPO = b.etiqueta(this, {"lblUPO", "UPO: "});
    nCheck1 = b.casilla(this, {"nCheck1", "Acceso a la nómina"});
    nCheck1->setEnabled(false);
    nCheck2 = b.casilla(this, {"nCheck2", "Navegar sólo vigentes"});
    nCheck3 = b.casilla(this, {"nCheck3", "Mostrar sólo año actual"});

    nGrid2 = b.rejilla(this, QStringLiteral("nGrid2"), 0, 0, 0, 0);
    nGrid2->setCols(ColConsecutivo);
    for (int c = ColAnio; c <= ColConsecutivo; ++c) {
        nGrid2->setColHeader(c, QString::fromUtf8(kVacrolesCols[c - 1].titulo));
        nGrid2->setColWidth(c, kVacrolesCols[c - 1].ancho);
        if (kVacrolesCols[c - 1].ancho == 0) nGrid2->setColVisible(c, false);
    }
    nGrid2->setAllowSort(false);
    nGrid2->setRows(1);
    nlblUserMod = b.etiqueta(this, {"nlblUserMod", ""});

    nGrabar = b.boton(this, {"nGrabar", "Grabar"});
    nExcluir = b.boton(this, {"nExcluir", "Excluir"});
    nButton1 = b.boton(this, {"nButton1", "Verificar"});
    nReprocesar = b.boton(this, {"nReprocesar", "Reprocesar"});
    nImportar = b.boton(this, {"nImportar", "Importar"});
    for (nButton* bt : {nGrabar, nExcluir, nButton1, nReprocesar, nImportar}) bt->setMinimumSize(110, 28);
    nExcluir->setEnabled(false);
    const bool mantenimiento = tEthernet::NoClave();
    nReprocesar->setVisible(mantenimiento);
    nImportar->setVisible(mantenimiento);
    lblUPO->setVisible(Insta::swEmpresa == Insta::kEdicion121);

    connect(ntxtEmpCve, &nText::Validar, this, [this](QVariant& v, bool&) { cargarEmpleado(long(v.toLongLong())); });
    connect(nGrid2, &nGrid::Click, this, [this](long& fila) {
        nExcluir->setEnabled(nGrid2->TextMatrix(fila, ColAnio).toInt() > 0);
        const QString u = nGrid2->TextMatrix(fila, ColUsuario).toString();
        nlblUserMod->setCaption(u.trimmed().isEmpty() ? QString()
                                                      : QStringLiteral("Usuario: ") + u + QStringLiteral(" Modificado: ")
                                                            + nGrid2->TextMatrix(fila, ColFechaMod).toString());
    });
    connect(nGrid2, &nGrid::Delete, this, [this](long& fila, bool& cancel) { cancel = !borrarRenglon(fila); });
    connect(nGrabar, &nButton::Click, this, [this] { grabar(); });
    connect(nExcluir, &nButton::Click, this, [this] { excluir(nGrid2->Row()); });
    connect(nButton1, &nButton::Click, this, [this] {
        for (const QString& m : CV::verificar(m_anio > 0 ? m_anio : QDate::currentDate().year(), CV::avisoVerificacion())) (void)m;
    });
    connect(nReprocesar, &nButton::Click, this, &PRO_VACROLES2::reprocesar);
    connect(nImportar, &nButton::Click, this, &PRO_VACROLES2::importar);
    connect(nCheck3, &nCheck::Click, this, [this] {
        RutinasAsistencia::RegisterPut(QStringLiteral("SOLOY"), nCheck3->Value() ? QStringLiteral("1") : QStringLiteral("0"));
        refill();
    });
    connect(nCheck2, &nCheck::Click, this, [this] {
        RutinasAsistencia::RegisterPut(QStringLiteral("SOLOV"), nCheck2->Value() ? QStringLiteral("1") : QStringLiteral("0"),
                                       Usuario().USER_ID);
    });

    auto* lay = new QVBoxLayout(this);
    auto* f1 = new QHBoxLayout;
    f1->addWidget(ntxtEmpCve);
    f1->addWidget(nLabel3, 1);
    f1->addWidget(lbVigente);
    lay->addLayout(f1);
    auto* f2 = new QHBoxLayout;
    f2->addWidget(lblCtos, 1);
    f2->addWidget(lblDepto, 1);
    lay->addLayout(f2);
    auto* f3 = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{ntxtFA, ntxtFB, nText1}) f3->addWidget(w);
    f3->addStretch();
    lay->addLayout(f3);
    for (nLabel* l : {lblAnt, lblDiasVacaciones, lblUPO}) lay->addWidget(l);
    auto* f4 = new QHBoxLayout;
    for (nCheck* c : {nCheck1, nCheck2, nCheck3}) f4->addWidget(c);
    f4->addStretch();
    lay->addLayout(f4);
    lay->addWidget(nGrid2, 1);
    lay->addWidget(nlblUserMod);
    auto* f5 = new QHBoxLayout;
    for (nButton* bt : {nGrabar, nExcluir, nButton1, nReprocesar, nImportar}) f5->addWidget(bt);
    f5->addStretch();
    lay->addLayout(f5);
    b.terminar();

    m_anio = ConfigEmpresa().VACROLYEAR;
    nCheck3->setValue(RutinasAsistencia::RegisterGet(QStringLiteral("SOLOY")).trimmed() == QLatin1String("1"));
    nCheck2->setValue(RutinasAsistencia::RegisterGet(QStringLiteral("SOLOV"), Usuario().USER_ID).trimmed() == QLatin1String("1"));
    if (m_anio <= 0 && kv::hasCompanyConnection())
        kv::MsgBox(QStringLiteral("No se ha indicado el año de periodo vacacional"), kv::vbExclamation);
    const long ultimo = long(RutinasAsistencia::RegisterGet(QStringLiteral("PRO_CAPVAC")).trimmed().toLongLong());
    if (ultimo > 0) ntxtEmpCve->setText(qlonglong(ultimo));
    cargarEmpleado(ultimo);
}

PRO_VACROLES2::~PRO_VACROLES2()
{
    if (kv::hasCompanyConnection())
        RutinasAsistencia::RegisterPut(QStringLiteral("PRO_CAPVAC"), m_emp > 0 ? QString::number(m_emp) : QString());
    delete m_clases;
}

bool PRO_VACROLES2::cargarEmpleado(long emp)
{
    CV::Empleado e;
    const bool ok = emp > 0 && CV::leerEmpleado(emp, e);
    if (!ok) e = CV::Empleado();
    m_emp = e.ntrab;
    m_clase = e.clase;
    m_tipoNomina = e.nnomi;
    nLabel3->setCaption(e.nombre);
    lbVigente->setVisible(ok && !e.vigente);
    lblCtos->setCaption(QStringLiteral("CCtos.: ") + RutinasAsistencia::PadCero(e.ccto, 3));
    lblDepto->setCaption(QStringLiteral("Depto.: ") + RutinasAsistencia::PadCero(e.depto, 3));
    ntxtFA->setText(ok ? QVariant(e.alta) : QVariant());
    ntxtFB->setText(ok && !Sql::isZeroDate(e.baja) ? QVariant(e.baja) : QVariant());
    nText1->setText(ok ? QVariant(e.clase) : QVariant());
    const CV::Lineas l = ok ? CV::CalculaAntiguedad(e, *m_clases) : CV::Lineas();
    lblAnt->setCaption(l.antiguedad);
    lblDiasVacaciones->setCaption(l.derecho);
    const bool acceso = ok && CV::puedeModificar(m_emp);
    nCheck1->setValue(acceso);
    nGrabar->setEnabled(acceso);
    nExcluir->setEnabled(false);
    refill();
    return ok;
}

void PRO_VACROLES2::ponerLinea(long fila, const RV::Periodo& p)
{
    nGrid2->setTextMatrix(fila, ColAnio, p.anio);
    nGrid2->setTextMatrix(fila, ColPeriodo, p.clave);
    nGrid2->setTextMatrix(fila, ColDP, p.tipo == 1 ? QStringLiteral("D") : p.tipo == 2 ? QStringLiteral("P") : QString());
    nGrid2->setTextMatrix(fila, ColRol, p.rol);
    nGrid2->setTextMatrix(fila, ColS20, vacrolesSiNo(p.s20));
    nGrid2->setTextMatrix(fila, ColComp, vacrolesSiNo(p.complemento));
    if (p.usuario > 0) {
        nGrid2->setTextMatrix(fila, ColUsuario, Usuario().USER_NAME(p.usuario));
        nGrid2->setTextMatrix(fila, ColFechaMod, p.modificado.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    }
    nGrid2->setTextMatrix(fila, ColEstatus, RV::textoEstatus(p.estatus));
    nGrid2->setTextMatrix(fila, ColQuincena, p.periodoPago);
    nGrid2->setTextMatrix(fila, ColComentario, p.comentario);
    nGrid2->setTextMatrix(fila, ColDPNum, p.tipo);
    nGrid2->setTextMatrix(fila, ColS20Num, p.s20);
    nGrid2->setTextMatrix(fila, ColCompNum, p.complemento);
    nGrid2->setTextMatrix(fila, ColEstatusNum, p.estatus);
    nGrid2->setTextMatrix(fila, ColConsecutivo, p.consecutivo);
}

void PRO_VACROLES2::refill()
{
    const QList<RV::Periodo> ps = m_emp > 0 ? RV::cargarPeriodos(m_emp, m_anio) : QList<RV::Periodo>();
    nGrid2->Clear();
    nGrid2->setRows(ps.size() + 1);
    for (int i = 0; i < ps.size(); ++i) ponerLinea(i + 1, ps[i]);
}

QList<RV::Periodo> PRO_VACROLES2::lineas() const
{
    QList<RV::Periodo> out;
    for (long f = 1; f <= nGrid2->Rows(); ++f) {
        RV::Periodo p;
        p.anio = nGrid2->TextMatrix(f, ColAnio).toInt();
        p.clave = nGrid2->TextMatrix(f, ColPeriodo).toInt();
        p.rol = nGrid2->TextMatrix(f, ColRol).toInt();
        const QString dp = nGrid2->TextMatrix(f, ColDP).toString().trimmed();
        p.tipo = dp.compare(QStringLiteral("P"), Qt::CaseInsensitive) == 0 ? 2 : 1;
        p.s20 = vacrolesNumSiNo(nGrid2->TextMatrix(f, ColS20).toString());
        p.complemento = vacrolesNumSiNo(nGrid2->TextMatrix(f, ColComp).toString());
        p.estatus = nGrid2->TextMatrix(f, ColEstatusNum).toInt();
        p.periodoPago = nGrid2->TextMatrix(f, ColQuincena).toInt();
        p.comentario = nGrid2->TextMatrix(f, ColComentario).toString();
        // A line typed without its year belongs to the vacation year.
        if (p.anio <= 0 && p.rol > 0 && m_anio > 0) p.anio = m_anio;
        out << p;
    }
    return out;
}

bool PRO_VACROLES2::grabar(QString* error)
{
    QString e;
    const bool ok = m_emp > 0 && RV::GrabarVacaciones(m_emp, m_anio, lineas(), e);
    if (!ok && !e.isEmpty()) {
        kv::MsgBox(e, kv::vbExclamation);
        if (nCheck3->Value() && e.startsWith(QStringLiteral("Registro duplicado")))
            kv::MsgBox(QStringLiteral("Por favor desactive la opción 'Mostrar sólo año actual' y verifique."), kv::vbExclamation);
    }
    if (error) *error = e;
    if (ok) refill();
    return ok;
}

bool PRO_VACROLES2::excluir(long fila)
{
    if (fila < 1 || fila > nGrid2->Rows() || nGrid2->TextMatrix(fila, ColAnio).toInt() <= 0) return false;
    if (nGrid2->TextMatrix(fila, ColEstatusNum).toInt() == 3) {
        kv::MsgBox(QStringLiteral("Este periodo ya está excluido"), kv::vbInformation);
        return false;
    }
    if (kv::MsgBox(QStringLiteral("¿Está seguro de excluir este periodo?"), kv::vbExclamation | kv::vbYesNo) != kv::vbYes) return false;
    const QVariant antes = nGrid2->TextMatrix(fila, ColEstatusNum);
    nGrid2->setTextMatrix(fila, ColEstatusNum, 3);
    if (grabar()) return true;
    nGrid2->setTextMatrix(fila, ColEstatusNum, antes);
    return false;
}

bool PRO_VACROLES2::borrarRenglon(long fila)
{
    if (kv::MsgBox(QStringLiteral("¿Borrar Registro?"), kv::vbOKCancel | kv::vbDefaultButton2, QStringLiteral("Borrar")) != kv::vbOK)
        return false;
    if (nGrid2->TextMatrix(fila, ColEstatusNum).toInt() == 3) {
        kv::MsgBox(QStringLiteral("Este periodo está excluido y no se puede eliminar."), kv::vbInformation);
        return false;
    }
    return true;
}

void PRO_VACROLES2::reprocesar()
{
    RV::ReprocesarRolesTodos(m_anio);
    kv::MsgBox(QStringLiteral("Proceso terminado."), kv::vbInformation);
    refill();
}

void PRO_VACROLES2::importar()
{
    QString error;
    RV::ImportarRolesAnteriores(m_anio, error);
    if (!error.isEmpty()) kv::MsgBox(error, kv::vbExclamation);
    kv::MsgBox(QStringLiteral("Proceso terminado"), kv::vbInformation);
    refill();
}
