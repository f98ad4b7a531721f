// Elliptic integrals of the first kind and the Jacobian elliptic functions.
//
// Elliptic quantities are given by the parameter m = k^2 (k the modulus). The
// routines keep no state and may run in any thread. Failures are reported
// through msg_error (numlib/bridge.h).
#pragma once

// Carlson's symmetric integral RF(x, y, z) by the duplication method.
// Invalid arguments (a negative one, two of them summing below 1.5e-38, or one
// above 3e37) report "Invalid arguments in function for elliptic integral.\n"
// and give 0.
double carlson_rf(double x, double y, double z);

// Incomplete integral F(phi | m), phi the amplitude in radians.
double elliptic_f(double phi, double m);

// Complete integral K(m), given the complementary parameter p = 1 - m:
// elliptic_k(1 - m) is K(m) and elliptic_k(m) is K'(m) = K(1 - m).
// elliptic_k(0) is undefined (infinite) and gives 0 with the message above.
double elliptic_k(double p);

// Jacobian elliptic functions sn, cn, dn of u for the parameter m, and the
// amplitude phi (sn = sin phi, cn = cos phi). Returns 0; -1 when m lies
// outside [0, 1] ("Value out of range for Jacobian elliptic function.\n",
// every output 0).
int jacobi_elliptic(double u, double m, double& sn, double& cn, double& dn, double& phi);

// The modulus k whose nome is q (0 <= q < 1): k = 4 sqrt(q) (B/A)^2 with the
// theta series A = 1 + 2(q + q^4 + q^9 + ...), B = 1 + q^2 + q^6 + q^12 + ...
// A nome outside [0, 1) gives NaN.
double modulus_from_nome(double q);
