/*
 * Expands a UPC-E code of six to eight digits to ten body digits and a computed check digit. The
 * number system digit counts in the check but is not returned: "425261" gives "42100005264". Other
 * input comes back unchanged.
 */
#include "korvane/driver_core/Utility.h"

OString UPCE_Expand(const OString& upce) {
  const int n = upce.GetLength();
  if (n < 6 || n > 8) return upce;
  for (int i = 0; i < n; ++i)
    if (upce.GetAt(i) < u'0' || upce.GetAt(i) > u'9') return upce;
  const char16_t system = n == 6 ? u'0' : upce.GetAt(0);
  if (system != u'0' && system != u'1') return upce;
  // With seven or eight digits the first is the system digit; an eighth is not read, as the check
  // is computed anew.
  const OString d = upce.Mid(n == 6 ? 0 : 1, 6);
  const char16_t last = d.GetAt(5);
  OString body;  // manufacturer and product digits
  switch (last) {
    case u'0': case u'1': case u'2':
      body = d.Mid(0, 2) + OString(last) + "0000" + d.Mid(2, 3);
      break;
    case u'3':
      body = d.Mid(0, 3) + "00000" + d.Mid(3, 2);
      break;
    case u'4':
      body = d.Mid(0, 4) + "00000" + d.Mid(4, 1);
      break;
    default:
      body = d.Mid(0, 5) + "0000" + OString(last);
      break;
  }
  // Check digit over the eleven digits, weights 3 and 1 from the left.
  const OString digits = OString(system) + body;
  int sum = 0;
  for (int i = 0; i < digits.GetLength(); ++i) sum += (digits.GetAt(i) - u'0') * (i % 2 == 0 ? 3 : 1);
  // The outer remainder turns 10 into 0 when the sum is a multiple of ten.
  const char16_t check = static_cast<char16_t>(u'0' + (10 - sum % 10) % 10);
  return body + check;
}
