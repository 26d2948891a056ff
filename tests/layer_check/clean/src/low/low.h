// A header of the lower layer.
#pragma once
