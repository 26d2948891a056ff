/* Plain typeof is gnu's alone; alignof is no keyword of these dialects;
   __real__ and __imag__ are syntax errors. */
int x;
typeof(x) y;
int z = alignof(x);
int w = __real__ (x) + __imag__ x;
