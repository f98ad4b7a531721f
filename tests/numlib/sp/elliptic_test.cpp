/*
 * Checks the elliptic integrals, Jacobi functions and nome inversion against values obtained
 * another way. K_by_agm and F_by_quadrature build references from standard maths functions alone;
 * the other checks use identities, limiting cases and inverses. Where input is refused, a
 * RecordingBridge created before the call captures the error text, which is compared along with
 * the fallback result.
 */
#include "numlib/sp/elliptic.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "recording_bridge.h"

namespace {

// K(m) = pi / (2 AGM(1, sqrt(1 - m))): a closed form independent of Carlson's integral.
double K_by_agm(double m) {
  double a = 1.0, b = std::sqrt(1.0 - m);
  for (int i = 0; i < 40; ++i) {
    // The new mean waits in an because the geometric mean on the next line still needs the old a.
    const double an = (a + b) / 2.0;
    b = std::sqrt(a * b);
    a = an;
  }
  return M_PI / (2.0 * a);
}

// F(phi | m) by composite Simpson quadrature of 1/sqrt(1 - m sin^2 t).
double F_by_quadrature(double phi, double m) {
  // Simpson's rule needs an even number of steps, so that the weights run 1, 4, 2, ..., 4, 1.
  const int n = 20000;
  const double h = phi / n;
  double s = 0.0;
  for (int i = 0; i <= n; ++i) {
    const double t = i * h;
    const double f = 1.0 / std::sqrt(1.0 - m * std::sin(t) * std::sin(t));
    s += f * (i == 0 || i == n ? 1.0 : (i % 2 ? 4.0 : 2.0));
  }
  return s * h / 3.0;
}

TEST(EllipticK, AgreesWithArithmeticGeometricMean) {
  RecordingBridge bridge;
  EXPECT_NEAR(elliptic_k(1.0), M_PI / 2.0, 1e-15);
  // elliptic_k takes the complementary parameter 1 - m while K_by_agm takes m, hence the different
  // arguments.
  for (double m : {1e-6, 0.1, 0.5, 0.9, 0.99, 0.999999})
    EXPECT_NEAR(elliptic_k(1.0 - m), K_by_agm(m), 1e-13 * K_by_agm(m)) << m;
  // Published value K(1/2) = 1.854074677301372.
  EXPECT_NEAR(elliptic_k(0.5), 1.8540746773013719, 1e-14);
  EXPECT_EQ(bridge.errors(), "");
}

TEST(EllipticK, SingularParameterReportsAndGivesZero) {
  RecordingBridge bridge;
  // Argument 0 means m = 1, where K diverges.
  EXPECT_EQ(elliptic_k(0.0), 0.0);
  EXPECT_EQ(bridge.errors(), "Invalid arguments in function for elliptic integral.\n");
}

TEST(CarlsonRf, ClosedFormsAndInvalidArguments) {
  RecordingBridge bridge;
  EXPECT_NEAR(carlson_rf(1.0, 1.0, 1.0), 1.0, 1e-15);
  // RF(0, 1, 1) = pi/2 and RF(x, x, x) = 1/sqrt(x).
  EXPECT_NEAR(carlson_rf(0.0, 1.0, 1.0), M_PI / 2.0, 1e-15);
  EXPECT_NEAR(carlson_rf(4.0, 4.0, 4.0), 0.5, 1e-15);
  EXPECT_EQ(bridge.errors(), "");
  for (auto args : {std::array<double, 3>{-1, 1, 1}, {0, 0, 1}, {1, 1, 4e37}}) {
    RecordingBridge b;
    EXPECT_EQ(carlson_rf(args[0], args[1], args[2]), 0.0);
    EXPECT_EQ(b.errors(), "Invalid arguments in function for elliptic integral.\n");
  }
}

TEST(EllipticF, AgreesWithQuadrature) {
  for (double m : {0.0, 0.3, 0.8, 0.99})
    for (double phi : {0.1, 0.7, 1.2, M_PI / 2.0 - 1e-3})
      EXPECT_NEAR(elliptic_f(phi, m), F_by_quadrature(phi, m), 1e-11) << phi << " " << m;
  // At m = 0.5 the complementary parameter is also 0.5, so both calls take the same number.
  EXPECT_NEAR(elliptic_f(M_PI / 2.0, 0.5), elliptic_k(0.5), 1e-14);
}

TEST(JacobiElliptic, IdentitiesAcrossParameters) {
  RecordingBridge bridge;
  for (double m : {0.0, 1e-10, 0.2, 0.5, 0.9, 0.999, 0.99999999999, 1.0}) {
    for (double u : {-2.0, -0.3, 0.0, 0.4, 1.0, 2.5}) {
      double sn, cn, dn, phi;
      ASSERT_EQ(jacobi_elliptic(u, m, sn, cn, dn, phi), 0);
      EXPECT_NEAR(sn * sn + cn * cn, 1.0, 1e-12) << u << " " << m;
      EXPECT_NEAR(dn * dn + m * sn * sn, 1.0, 1e-12) << u << " " << m;
      EXPECT_NEAR(std::sin(phi), sn, 1e-12);
      // The amplitude inverts the incomplete integral: F(phi | m) = u.
      if (std::fabs(phi) < M_PI / 2.0) {
        // The guard keeps phi inside the first quarter period: at m = 0, u = 2.5 gives phi = 2.5,
        // beyond pi/2, and is skipped.
        EXPECT_NEAR(elliptic_f(phi, m), u, 1e-10) << u << " " << m;
      }
    }
  }
  EXPECT_EQ(bridge.errors(), "");
}

TEST(JacobiElliptic, LimitsAndQuarterPeriod) {
  double sn, cn, dn, phi;
  jacobi_elliptic(0.8, 0.0, sn, cn, dn, phi);
  EXPECT_DOUBLE_EQ(sn, std::sin(0.8));
  EXPECT_DOUBLE_EQ(cn, std::cos(0.8));
  EXPECT_DOUBLE_EQ(dn, 1.0);
  EXPECT_DOUBLE_EQ(phi, 0.8);
  jacobi_elliptic(0.8, 1.0, sn, cn, dn, phi);
  EXPECT_NEAR(sn, std::tanh(0.8), 1e-15);
  EXPECT_NEAR(cn, 1.0 / std::cosh(0.8), 1e-15);
  EXPECT_NEAR(dn, 1.0 / std::cosh(0.8), 1e-15);
  for (double m : {0.3, 0.7, 0.95}) {
    const double K = K_by_agm(m);
    jacobi_elliptic(K, m, sn, cn, dn, phi);
    EXPECT_NEAR(sn, 1.0, 1e-12);
    // cn and phi get a looser bound than sn, which is flat here: an error of 1e-7 in phi moves sn
    // by only about 5e-15.
    EXPECT_NEAR(cn, 0.0, 1e-7);
    EXPECT_NEAR(dn, std::sqrt(1.0 - m), 1e-12);
    EXPECT_NEAR(phi, M_PI / 2.0, 1e-7);
  }
}

TEST(JacobiElliptic, ParameterOutOfRange) {
  for (double m : {1.5, -0.1, std::nan("")}) {
    RecordingBridge bridge;
    // The outputs start at 9 so that the zeros below prove they were written on failure.
    double sn = 9, cn = 9, dn = 9, phi = 9;
    EXPECT_EQ(jacobi_elliptic(0.5, m, sn, cn, dn, phi), -1);
    EXPECT_EQ(sn, 0.0);
    EXPECT_EQ(cn, 0.0);
    EXPECT_EQ(dn, 0.0);
    EXPECT_EQ(phi, 0.0);
    EXPECT_EQ(bridge.errors(), "Value out of range for Jacobian elliptic function.\n");
  }
}

TEST(ModulusFromNome, InvertsTheNomeOfTheModulus) {
  EXPECT_EQ(modulus_from_nome(0.0), 0.0);
  for (double m : {0.01, 0.5, 0.9, 0.9999}) {
    // The nome is q = exp(-pi K(1 - m) / K(m)). For m = 0.5 the two K are equal, so q = exp(-pi),
    // about 0.0432, and the expected modulus is sqrt(0.5), about 0.7071.
    const double q = std::exp(-M_PI * K_by_agm(1.0 - m) / K_by_agm(m));
    EXPECT_NEAR(modulus_from_nome(q), std::sqrt(m), 1e-13) << m;
  }
  EXPECT_TRUE(std::isnan(modulus_from_nome(1.0)));
  EXPECT_TRUE(std::isnan(modulus_from_nome(-0.2)));
}

}  // namespace
