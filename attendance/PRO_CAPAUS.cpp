#include "attendance/PRO_CAPAUS.h"

#include "attendance/Incidencias.h"
#include "attendance/PRO_CAPAUSMASIVA.h"
#include "controls/nBarra.h"
#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/FiltroEmpleados.h"
#include "core/Insta.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/Sql.h"
#include "core/cAuditoria.h"
#include "core/mEngine.h"
#include "core/tCatPeriodos.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "engine/DiasConflicto.h"
#include "engine/RutinasAsistenciaHoras.h"

#include <QCloseEvent>

namespace I = Incidencias;

namespace {
const QString kCapausAviso = QStringLiteral(
    "Atención: Cuando se captura un permiso especial PARCIAL hay que tomar en cuenta que si no hay checadas ese día, no se "
    "tomará en cuenta el permiso y se marcará como falta.");

QString capausDia(const QDate& d)
{
    return RutinasAsistencia::Date2Str(d, 14).left(2).leftJustified(3, QLatin1Char(' ')) + d.toString(QStringLiteral("dd/MM/yyyy"));
}

// A time cell as the number hhmm; nothing for an empty cell.
std::optional<int> capausHhmm(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QTime) {
        const QTime t = v.toTime();
        return t.isValid() ? std::optional<int>(t.hour() * 100 + t.minute()) : std::nullopt;
    }
    QString s = v.toString();
    s.remove(QLatin1Char(':'));
    s = s.trimmed();
    if (s.isEmpty()) return std::nullopt;
    bool ok = false;
    const int n = s.toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QString capausHoraTexto(std::optional<int> h)
{
    return h ? QString::number(*h).rightJustified(4, QLatin1Char('0')) : QString();
}
} // namespace

PRO_CAPAUS::PRO_CAPAUS(QWidget* parent) : QWidget(parent), m_cache(std::make_unique<tCacheIncidencias>())
{
    setObjectName(QStringLiteral("PRO_CAPAUS"));
    setWindowTitle(QStringLiteral("Captura de permisos especiales y conceptos adicionales"));
    ui::Constructor b(this);
    nBarra1 = new nBarra(this);
    nBarra1->setObjectName(QStringLiteral("nBarra1"));
    ntxtEmpCve = b.texto(this, {"ntxtEmpCve", nText::GetId, "Clave empleado:", 1300, 120, 120, 2600, 0, "NTRAB"});
    ntxtEmpCve->setCatalogo(QStringLiteral("EMPLEADOS"));
    slblNombre = b.etiqueta(this, {"slblNombre", "", 2850, 150, 5200});
    lbVigente = b.etiqueta(this, {"lbVigente", "BAJA", 8150, 150, 800});
    lblCtos = b.etiqueta(this, {"lblCtos", "", 120, 480, 3900});
    lblDepto = b.etiqueta(this, {"lblDepto", "", 4100, 480, 3900});
    slblUsuario = b.etiqueta(this, {"slblUsuario", "", 9100, 150, 2600});
    nCheck2 = b.casilla(this, {"nCheck2", "Navegar sólo vigentes", 9100, 480, 2600});
    nLabel3 = b.etiqueta(this, {"nLabel3", "Saldo Horas Política:", 120, 840, 1800});
    lblSaldoHoras = b.etiqueta(this, {"lblSaldoHoras", "", 1950, 840, 900});
    ntxtFA = b.texto(this, {"ntxtFA", nText::fecha, "Desde", 600, 2950, 810, 1900});
    ntxtFB = b.texto(this, {"ntxtFB", nText::fecha, "Hasta", 600, 5000, 810, 1900});
    ntxtFA->setEnabled(false);
    ntxtFB->setEnabled(false);
    nlblSemana = b.etiqueta(this, {"nlblSemana", "", 7050, 840, 2500});
    nButton1[0] = b.boton(this, {"nButton1(0)", "< Anterior", 9600, 800, 1100});
    nButton1[1] = b.boton(this, {"nButton1(1)", "Siguiente >", 10750, 800, 1100});
    mButton5 = b.boton(this, {"mButton(5)", "Generar masivamente", 120, 1230, 2200});
    nButton1[5] = b.boton(this, {"nButton1(5)", "Importar", 2400, 1230, 1200});
    nlblUserMod = b.etiqueta(this, {"nlblUserMod", "", 3700, 1260, 8100});

    nGrid1 = b.rejilla(this, QStringLiteral("nGrid1"), 120, 1650, 11700, 4500,
                       {{"Fecha", 84}, {"Fecha", 0}, {"No.", 40, 1}, {"Concepto", 250}, {"M", 25}, {"Desde", 50}, {"Hasta", 50},
                        {"Tiempo Hrs", 65, 1}, {"Uni/Imp", 70, 1}, {"Comentario", 200}, {"Usuario", 0}, {"F. mod.", 0}, {"M", 0},
                        {"Reg.", 0}, {"Docto.", 300}});
    const int tipos[] = {ColFecha, ColFecha, Colnumeros, ColAlfabetico, ColAlfabetico, Colhora, Colhora, Colnumeros, Colnumeros,
                         ColAlfabetico, ColAlfabetico, ColFecha, ColAlfabetico, Colnumeros, ColAlfabetico};
    for (int c = 1; c <= 15; ++c) {
        nGrid1->setColEditType(c, tipos[c - 1]);
        nGrid1->setColEdit(c, c == colDia || c == colConcepto || c == colInicio || c == colFin || c == colValor || c == colComentario
                                  || c == colDocto);
    }
    nGrid1->setColKey(colFecha, QStringLiteral("Fch"));
    nGrid1->setColKey(colInicio, QStringLiteral("Ent1"));
    nGrid1->setColKey(colFin, QStringLiteral("Sal1"));
    nGrid1->setColMaxLength(colComentario, 200);
    nGrid1->setColMaxLength(colDocto, 100);
    nGrid1->setAllowInsert(false);
    nGrid1->setAllowDelete(true);
    nGrid1->setRows(0);

    nLabel2 = b.etiqueta(this, {"nLabel2", kCapausAviso, 120, 6250, 5600, 600});
    nGrid2 = b.rejilla(this, QStringLiteral("nGrid2"), 5850, 6250, 5970, 1500,
                       {{"Fecha modificación", 130}, {"Tipo mov", 90}, {"Hora", 50}, {"Usuario", 110}});
    nGrid2->setAllowEdit(false);
    nGrid2->setAllowInsert(false);
    nGrid2->setAllowDelete(false);
    nGrid2->setRows(0);
    nBarra1->move(ui::px(120), ui::px(7850));
    b.terminar();

    m_cache->Leer();
    slblUsuario->setCaption(Usuario().USER_NAME());
    // Kinds outside the user's PERMISOS_FILTRO are refused when typed and when saved.
    nGrid1->setColCatalogo(colConcepto, QStringLiteral("MOVIMIENTOS"));
    m_soloVigentes = RutinasAsistencia::RegisterGet(QStringLiteral("SOLOV"), Usuario().USER_ID).trimmed() == QLatin1String("1");
    nCheck2->setValue(m_soloVigentes);
    nBarra1->setEnableAlta(false);
    nBarra1->setEnableBaja(false);
    aplicaFiltro();

    connect(nBarra1, &nBarra::Leer, this, &PRO_CAPAUS::leer);
    connect(nBarra1, &nBarra::Grabar, this, [this](QString& ssql, int&, bool& cancel) {
        ssql.clear();
        if (!GrabaChecada()) cancel = true;
    });
    connect(nBarra1, &nBarra::Imprimir, this, [this] {
        mEngine::OpenProgram(QStringLiteral("REP_INCIDENCIAS"),
                             {{QStringLiteral("stxt(8)"), periodoIni}, {QStringLiteral("stxt(9)"), periodoFin},
                              {QStringLiteral("stxt(2)"), qlonglong(empleado())}},
                             QStringLiteral("Verificador de permisos especiales"));
    });
    connect(nCheck2, &nCheck::Click, this, [this] {
        m_soloVigentes = nCheck2->Value();
        RutinasAsistencia::RegisterPut(QStringLiteral("SOLOV"), m_soloVigentes ? QStringLiteral("1") : QStringLiteral("0"),
                                       Usuario().USER_ID);
        aplicaFiltro();
        nBarra1->InitData(ntxtEmpCve->Text());
    });
    connect(nButton1[0], &nButton::Click, this, [this] { cambiaPeriodo(-1); });
    connect(nButton1[1], &nButton::Click, this, [this] { cambiaPeriodo(1); });
    connect(nButton1[5], &nButton::Click, this, [] { mEngine::OpenProgram(QStringLiteral("UT_IMPORTANE")); });
    connect(mButton5, &nButton::Click, this, [this] {
        PRO_CAPAUSMASIVA w(this);
        w.exec();
        Refill(empleado());
    });
    connect(nGrid1, &nGrid::Delete, this, &PRO_CAPAUS::nGrid1_Delete);
    connect(nGrid1, &nGrid::CellValidate, this, &PRO_CAPAUS::nGrid1_CellValidate);
    connect(nGrid1, &nGrid::Click, this, &PRO_CAPAUS::nGrid1_Click);
    connect(nGrid1, &nGrid::Insert, this, [](long&, bool& cancel) { cancel = true; });
    connect(nGrid1, &nGrid::CellEditBegin, this, [this](long& row, long& col, bool& cancel) {
        // A day row keeps its date; whole-day kinds take no times, only amount kinds an amount.
        const bool conFecha = nGrid1->TextMatrix(row, colFecha).toDate().isValid();
        if (col == colDia && conFecha) cancel = true;
        if (col != colDia && !conFecha) cancel = true;
        const int k = nGrid1->TextMatrix(row, colConcepto).toInt();
        const bool conocido = k > 0 && m_cache->Buscar(k);
        if ((col == colInicio || col == colFin) && conocido && m_cache->TIPOMOV > 3) cancel = true;
        if (col == colValor && !(conocido && m_cache->TIPOMOV == 6)) cancel = true;
    });
    connect(nGrid1, &nGrid::CellModificadoEvent, this, [this](long& row, long&) { tocar(row); });

    nBarra1->setAdoTabla(QStringLiteral("CATALOGO EMPLEADOS"));
    nBarra1->InitData(RutinasAsistencia::RegisterGet(QStringLiteral("PRO_CAPAUS")));
}

PRO_CAPAUS::~PRO_CAPAUS() = default;

long PRO_CAPAUS::empleado() const { return nBarra1->Registro(); }

void PRO_CAPAUS::aplicaFiltro()
{
    QString sup = kv::FiltroEmpleados::Derechos::sesion().supervisor;
    if (m_soloVigentes) {
        const QString activo = QStringLiteral("(nvigente = ") + Sql::SqlTrue(true) + QLatin1Char(')');
        sup = sup.isEmpty() ? activo : activo + QStringLiteral(" and ") + sup;
    }
    ntxtEmpCve->setFiltroUsuario(sup);
}

void PRO_CAPAUS::leer(nRecordset& rs, int&)
{
    if (rs.eof()) return;
    lbVigente->setVisible(!rs.toBool(QStringLiteral("NVIGENTE")));
    setPeriodos(int(rs.toLong(QStringLiteral("NNOMI"))));
    slblNombre->setCaption(rs.text(QStringLiteral("NNOM")).replace(QLatin1Char('/'), QLatin1Char(' ')));
    lblCtos->setCaption(QStringLiteral("CCtos.: ") + QString::number(rs.toLong(QStringLiteral("NCCTO"))).rightJustified(3, QLatin1Char('0'))
                        + QLatin1Char(' '));
    lblDepto->setCaption(QStringLiteral("Depto.: ") + QString::number(rs.toLong(QStringLiteral("NDEP"))).rightJustified(3, QLatin1Char('0'))
                         + QLatin1Char(' '));
    Refill(long(rs.toLong(QStringLiteral("NTRAB"))));
}

void PRO_CAPAUS::setPeriodos(int nnomi)
{
    m_nnomi = nnomi;
    const int tipo = nnomi / 1000;
    if (tipo == 0) {
        kv::MsgBox(QStringLiteral("El empleado no tiene nómina asignada. Por favor verifique el catálogo de empleados."), kv::vbExclamation);
        nGrid1->Clear();
        nGrid1->setRows(0);
        return;
    }
    const int ipno = Usuario().NOMINA_IPNO(tipo);
    if (ipno == 0)
        kv::MsgBox(QStringLiteral("No ha indicado el período actual para las nóminas del tipo '") + RutinasAsistencia::NumPer2Str(tipo)
                       + QStringLiteral("'. Menú indicaciones del proceso (P-I)"),
                   kv::vbExclamation);
    tCatPeriodos p;
    if (p.Buscar(tipo, ipno)) {
        nlblSemana->setCaption(p.IPNOM());
        periodoIni = p.IPFECI();
        periodoFin = p.IPFECF();
    }
}

void PRO_CAPAUS::cambiaPeriodo(int delta)
{
    const int tipo = m_nnomi / 1000;
    if (tipo <= 0) return;
    int n = Usuario().NOMINA_IPNO(tipo) + delta;
    if (n < 1) n = 1;
    if (n > Usuario().IPNOMAX(tipo)) n = Usuario().IPNOMAX(tipo);
    Usuario().SET_IPNO(tipo, n);
    setPeriodos(m_nnomi);
    Refill(empleado());
}

void PRO_CAPAUS::muestraSaldo()
{
    const double s = RutinasAsistencia::ConsultaSaldoHoras(empleado());
    lblSaldoHoras->setCaption(s == 0 ? QString() : QString::number(s, 'f', 2));
}

double PRO_CAPAUS::saldoMostrado() const { return RutinasAsistencia::dval(lblSaldoHoras->Caption()); }

void PRO_CAPAUS::Refill(long emp)
{
    nBarra1->EnableMODIFICAR(Usuario().Acceso(m_nnomi));
    muestraSaldo();
    QDate vi = Sql::zeroDate(), vf = Sql::zeroDate();
    RutinasAsistencia::MovimientosySaldoHoras(RutinasAsistencia::SaldoEconomico, emp, nullptr, vi, vf);
    ntxtFA->setText(Sql::isZeroDate(vi) ? QVariant() : QVariant(vi));
    ntxtFB->setText(Sql::isZeroDate(vf) ? QVariant() : QVariant(vf));
    nlblUserMod->setCaption(QString());
    nGrid1->setReDraw(false);
    nGrid1->Clear();
    const QList<I::Fila> filas = periodoIni.isValid() ? I::Refill(emp, periodoIni, periodoFin) : QList<I::Fila>();
    nGrid1->setRows(filas.size());
    for (int i = 0; i < filas.size(); ++i) {
        const I::Fila& f = filas[i];
        const long r = i + 1;
        if (f.fecha.isValid()) {
            nGrid1->setTextMatrix(r, colDia, capausDia(f.fecha));
            nGrid1->setTextMatrix(r, colFecha, f.fecha);
        }
        if (f.concepto > 0 || f.reg > 0) {
            nGrid1->setTextMatrix(r, colConcepto, f.concepto);
            nGrid1->setTextMatrix(r, colNombre, f.nombre);
            nGrid1->setTextMatrix(r, colInicio, f.inicio);
            nGrid1->setTextMatrix(r, colFin, f.fin);
            nGrid1->setTextMatrix(r, colHoras, f.horas);
            nGrid1->setTextMatrix(r, colValor, f.valor);
            nGrid1->setTextMatrix(r, colComentario, f.comentario);
            nGrid1->setTextMatrix(r, colDocto, f.docto);
            nGrid1->setTextMatrix(r, colReg, f.reg);
            if (f.usuario > 0) {
                nGrid1->setTextMatrix(r, colManual, QStringLiteral("M"));
                nGrid1->setTextMatrix(r, colUsuario, Usuario().USER_NAME(f.usuario));
                nGrid1->setTextMatrix(r, colModificado, f.modificado.date());
            }
        }
        for (long c = 1; c <= 15; ++c) nGrid1->setCellModificado(r, c, false);
    }
    nGrid1->setReDraw(true);
    nBarra1->setModificado(false);
}

void PRO_CAPAUS::tocar(long row)
{
    nGrid1->setTextMatrix(row, colManual, QStringLiteral("M"));
    nGrid1->setTextMatrix(row, colTocado, QStringLiteral("1"));
    nBarra1->setModificado(true);
}

std::optional<int> PRO_CAPAUS::hora(long row, long col) const { return capausHhmm(nGrid1->TextMatrix(row, col)); }

void PRO_CAPAUS::nGrid1_CellValidate(QVariant& valor, long& row, long& col, bool& cancel)
{
    I::Resultado r;
    switch (col) {
    case colDia: {
        const QDate d = valor.toDate();
        r = I::validaFecha(d, nGrid1->TextMatrix(row, colFecha).toDate(), periodoIni, periodoFin);
        if (r.acepta && d.isValid()) {
            nGrid1->setTextMatrix(row, colFecha, d);
            valor = capausDia(d);
        }
        break;
    }
    case colConcepto: {
        const int k = valor.toInt();
        if (k <= 0) break;
        if (!I::conceptoPermitido(k)) {
            cancel = true;
            return;
        }
        const bool conocido = m_cache->Buscar(k);
        tCacheIncidencias::Entrada e;
        e.TIPOMOV = m_cache->TIPOMOV;
        e.VALOR = m_cache->VALOR;
        e.CONSUMESALDO = m_cache->CONSUMESALDO;
        if (conocido) nGrid1->setTextMatrix(row, colNombre, m_cache->Nombre);
        if (conocido && e.CONSUMESALDO) muestraSaldo();
        const auto rc = I::validaConcepto(conocido ? &e : nullptr, nGrid1->TextMatrix(row, colValor).toDouble(),
                                          nGrid1->TextMatrix(row, colFecha).toDate(), ntxtFA->Text().toDate(), ntxtFB->Text().toDate());
        r = rc;
        if (rc.conocido && rc.acepta) {
            if (!rc.tiempos) {
                nGrid1->setTextMatrix(row, colInicio, QString());
                nGrid1->setTextMatrix(row, colFin, QString());
                nGrid1->setTextMatrix(row, colHoras, 0);
            }
            nGrid1->setTextMatrix(row, colValor, rc.valor);
            if (rc.tocado) tocar(row);
        }
        break;
    }
    case colInicio: {
        const auto rh = I::validaInicio(capausHhmm(valor), hora(row, colFin));
        r = rh;
        if (rh.acepta) {
            if (rh.vaciaFin) nGrid1->setTextMatrix(row, colFin, QString());
            nGrid1->setTextMatrix(row, colHoras, rh.horas);
            valor = capausHoraTexto(capausHhmm(valor));
        }
        break;
    }
    case colFin: {
        const int k = nGrid1->TextMatrix(row, colConcepto).toInt();
        const bool consume = k > 0 && m_cache->Buscar(k) && m_cache->CONSUMESALDO;
        const auto rh = I::validaFin(hora(row, colInicio), capausHhmm(valor), consume, saldoMostrado());
        r = rh;
        if (rh.acepta) {
            nGrid1->setTextMatrix(row, colHoras, rh.horas);
            valor = capausHoraTexto(capausHhmm(valor));
        }
        break;
    }
    default:
        return;
    }
    if (!r.mensaje.isEmpty()) kv::MsgBox(r.mensaje, kv::vbExclamation);
    if (!r.acepta) cancel = true;
}

bool PRO_CAPAUS::GrabaChecada()
{
    const long emp = empleado();
    bool primero = true, todo = true;
    for (long r = 1; r <= nGrid1->Rows(); ++r) {
        const int k = nGrid1->TextMatrix(r, colConcepto).toInt();
        const QDate d = nGrid1->TextMatrix(r, colFecha).toDate();
        if (k <= 0 || !d.isValid() || nGrid1->TextMatrix(r, colTocado).toString().trimmed().isEmpty()) continue;
        int reg = nGrid1->TextMatrix(r, colReg).toInt();
        if (reg <= 0) {
            // The next number of its day, past the grid's rows and the stored ones.
            reg = I::siguienteReg(emp, d);
            for (long o = 1; o <= nGrid1->Rows(); ++o)
                if (o != r && nGrid1->TextMatrix(o, colFecha).toDate() == d) reg = std::max(reg, nGrid1->TextMatrix(o, colReg).toInt() + 1);
        }
        I::Incidencia inc;
        inc.empleado = emp;
        inc.fecha = d;
        inc.reg = reg;
        inc.concepto = k;
        inc.inicio = I::codigo(hora(r, colInicio));
        inc.fin = I::codigo(hora(r, colFin));
        inc.valor = nGrid1->TextMatrix(r, colValor).toDouble();
        inc.comentario = nGrid1->TextMatrix(r, colComentario).toString();
        inc.docto = nGrid1->TextMatrix(r, colDocto).toString();
        I::Cambios c;
        c.inicio = nGrid1->CellModificado(r, colInicio);
        c.fin = nGrid1->CellModificado(r, colFin);
        c.concepto = nGrid1->CellModificado(r, colConcepto);
        c.comentario = nGrid1->CellModificado(r, colComentario);
        c.docto = nGrid1->CellModificado(r, colDocto);
        if (!I::GuardaIncidencia(inc, c, nGrid1->TextMatrix(r, colHoras).toDouble(), *m_cache, primero)) {
            todo = false;
            continue;
        }
        primero = false;
        nGrid1->setTextMatrix(r, colReg, reg);
        nGrid1->setTextMatrix(r, colUsuario, Usuario().USER_NAME());
        nGrid1->setTextMatrix(r, colModificado, QDate::currentDate());
        nGrid1->setTextMatrix(r, colTocado, QString());
        for (long col = 1; col <= 15; ++col) nGrid1->setCellModificado(r, col, false);
        if (Insta::swEmpresa == Insta::kEdicionZeltamora) DiasConflicto::DoitZeltamora(emp, d, d, 3);
    }
    muestraSaldo();
    if (todo) nBarra1->setModificado(false);
    return todo;
}

void PRO_CAPAUS::nGrid1_Delete(long& row, bool& cancel)
{
    cancel = true; // the row stays, empty, with its date and number
    if (nGrid1->TextMatrix(row, colConcepto).toInt() <= 0) return;
    if (kv::MsgBox(QStringLiteral("¿Borrar Registro?"), kv::vbOKCancel | kv::vbQuestion | kv::vbDefaultButton2, QStringLiteral("Borrar"))
        != kv::vbOK)
        return;
    const int reg = nGrid1->TextMatrix(row, colReg).toInt();
    if (reg > 0 && !I::BorraIncidencia(empleado(), nGrid1->TextMatrix(row, colFecha).toDate(), reg, *m_cache)) return;
    for (long c : {colConcepto, colNombre, colManual, colInicio, colFin, colValor, colComentario, colDocto}) {
        nGrid1->setTextMatrix(row, c, QString());
        nGrid1->setCellModificado(row, c, true);
    }
    nGrid1->setTextMatrix(row, colHoras, 0);
    nGrid1->setTextMatrix(row, colUsuario, QString());
    nGrid1->setTextMatrix(row, colTocado, QString());
    muestraSaldo();
}

void PRO_CAPAUS::nGrid1_Click(long& row)
{
    const QString u = nGrid1->TextMatrix(row, colUsuario).toString();
    nlblUserMod->setCaption(u.trimmed().isEmpty() ? QString()
                                                  : QStringLiteral("Usuario: ") + u + QStringLiteral(" Modificado: ")
                                                        + nGrid1->TextMatrix(row, colModificado).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    nGrid2->Clear();
    nGrid2->setRows(0);
    const QDate d = nGrid1->TextMatrix(row, colFecha).toDate();
    if (!d.isValid()) return;
    cAuditoria a;
    nRecordset rs = a.Buscar(empleado(), d, QDate(), 2);
    long n = 0;
    for (; !rs.eof(); rs.moveNext()) {
        nGrid2->setRows(++n);
        const QDateTime f = rs.toDateTime(QStringLiteral("Aud_Fecha"));
        nGrid2->setTextMatrix(n, 1, RutinasAsistencia::Date2Str(f.date(), 14) + QLatin1Char(' ') + f.time().toString(QStringLiteral("HH:mm:ss")));
        const long h = long(rs.toLong(QStringLiteral("Aud_Hora")));
        QString tipo;
        switch (rs.toLong(QStringLiteral("Aud_TipoMov"))) {
        case 3: tipo = h % 10 == 1 ? QStringLiteral("Reloj-Inicio") : QStringLiteral("Reloj-Fin"); break;
        case 31: tipo = QStringLiteral("Mod-Inicio"); break;
        case 32: tipo = QStringLiteral("Mod-Fin"); break;
        case 91: tipo = QStringLiteral("Borrado"); break;
        }
        nGrid2->setTextMatrix(n, 2, tipo);
        if (h > 0) nGrid2->setTextMatrix(n, 3, QString::number(h / 10).rightJustified(4, QLatin1Char('0')));
        nGrid2->setTextMatrix(n, 4, rs.text(QStringLiteral("Nombre")));
    }
}

void PRO_CAPAUS::resize(int ancho, int alto)
{
    ancho = std::max(ancho, ui::px(7000));
    alto = std::max(alto, ui::px(6000));
    QWidget::resize(ancho, alto);
    const int x = nGrid1->x();
    nGrid1->setGeometry(x, nGrid1->y(), ancho - x - ui::px(30), std::max(ui::px(1500), alto - nGrid1->y() - ui::px(3000)));
    const int y2 = nGrid1->geometry().bottom() + ui::px(60);
    nGrid2->move(nGrid1->geometry().right() - nGrid2->width(), y2);
    nLabel2->move(nLabel2->x(), y2);
    nBarra1->move(nBarra1->x(), alto - nBarra1->height());
}

void PRO_CAPAUS::closeEvent(QCloseEvent* e)
{
    RutinasAsistencia::RegisterPut(QStringLiteral("PRO_CAPAUS"), ntxtEmpCve->Text().toString());
    e->accept();
    mEngine::Terminar(this);
}
